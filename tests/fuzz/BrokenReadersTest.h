#pragma once

// The checks of the fuzz targets can fail: each is given, through a reader
// (or writer) broken on purpose, an input its property must refuse, and
// refuses it with its own words; the same input passes the real readers.

#include "DbUiService.h"
#include "FuzzSupport.h"
#include "TestSupport.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

struct BrokenReader
{
    const char* name;
    // What the check says when its property does not hold.
    const char* refusal;
    // Runs the check on the case's input, with the broken reader or the real ones.
    std::function<void(bool broken)> run;
};

inline void PrintTo(const BrokenReader& reader, std::ostream* out)
{
    *out << reader.name;
}

class BrokenReaders : public ::testing::TestWithParam<BrokenReader>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        FuzzSupport::UseDir(m_home.Path());
    }

    void TearDown() override { DbUiService::Release(); }

    // The check passes with the real readers and refuses the broken one's reading.
    static void ExpectRefusedOnlyWhenBroken(const BrokenReader& reader)
    {
        try {
            reader.run(false);
        } catch (const FuzzSupport::Broken& broken) {
            ADD_FAILURE() << "the real readers already fail: " << broken.what();
        }
        DbUiService::Release();
        try {
            reader.run(true);
            ADD_FAILURE() << "the broken reader passed; expected \"" << reader.refusal << "\"";
        } catch (const FuzzSupport::Broken& broken) {
            EXPECT_STREQ(broken.what(), reader.refusal);
        }
    }

private:
    TestSupport::ScopedHome m_home;
};

// A check's suite: every case passes the real readers and is refused with its broken one.
#define TV_BROKEN_READERS_SUITE(Suite)                                                             \
    class Suite : public BrokenReaders                                                             \
    {                                                                                              \
    };                                                                                             \
    TEST_P(Suite, WhatTheBrokenReaderRead)                                                         \
    {                                                                                              \
        ExpectRefusedOnlyWhenBroken(GetParam());                                                   \
    }

// The cases of a check whose readers come in a struct: the real ones, or
// those with breakIt's change, on the case's input.
template <class Readers>
struct BrokenReaderCases
{
    Readers (*real)();
    void (*check)(const QByteArray& input, const Readers& readers);

    BrokenReader operator()(const char* name, const char* refusal, const QByteArray& input,
                            std::function<void(Readers&)> breakIt) const
    {
        const BrokenReaderCases cases = *this;
        return {name, refusal, [cases, input, breakIt](bool broken) {
                    Readers readers = cases.real();
                    if (broken)
                        breakIt(readers);
                    cases.check(input, readers);
                }};
    }
};

// The case's name for the test's name.
inline std::string BrokenReaderName(const ::testing::TestParamInfo<BrokenReader>& info)
{
    return info.param.name;
}
