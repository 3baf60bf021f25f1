// The emoticon table's checks refuse what a broken reader makes of the file.
#include "BrokenReadersTest.h"
#include "EmotionChecks.h"

namespace {


const char kEmotionFile[] = "[\n{\"key\": \"[a]\", \"iconName\": \"a.png\", \"tip\": \"smile\"},\n"
                            "{\"key\": \"[b]\", \"iconName\": \"b.png\", \"tip\": \"laugh\"}\n]";

// The real reader with what it read changed by change.
BrokenReader EmotionCase(const char* name, const char* refusal, std::function<void(QList<EmotionChecks::Filed>&)> change)
{
    return {name, refusal, [=](bool broken) {
                EmotionChecks::Readers readers = EmotionChecks::Real();
                if (broken) {
                    readers.table = [change, real = readers.table](const QString& folder) {
                        QList<EmotionChecks::Filed> filed = real(folder);
                        change(filed);
                        return filed;
                    };
                }
                EmotionChecks::Check(kEmotionFile, readers);
            }};
}

TV_BROKEN_READERS_SUITE(EmotionChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, EmotionChecksRefuse,
    ::testing::Values(
        EmotionCase("KeyWithoutEmoticon", "the table holds a key without its emoticon",
                    [](QList<EmotionChecks::Filed>& filed) { filed.append({QStringLiteral("[c]"), false, {}, {}, {}}); }),
        EmotionCase("FiledUnderAnotherKey", "an emoticon is filed under another key than its own",
                    [](QList<EmotionChecks::Filed>& filed) { filed.first().under += QLatin1Char('x'); }),
        // Read, written and read again without its tips, the table reads back
        // the same; one made of the input's lines does not.
        EmotionCase("TipLeftOut", "the emoticon table written in the file's form reads back otherwise",
                    [](QList<EmotionChecks::Filed>& filed) {
                        for (EmotionChecks::Filed& one : filed)
                            one.tip.clear();
                    }),
        EmotionCase("PictureLeftOut", "the emoticon table written in the file's form reads back otherwise",
                    [](QList<EmotionChecks::Filed>& filed) {
                        for (EmotionChecks::Filed& one : filed)
                            one.iconName.clear();
                    })),
    BrokenReaderName);

} // namespace
