// The XML body of a process message, as Corvane and the other programs read it.
#include "FuzzSupport.h"
#include "ProcessXmlReader.h"
#include "XmlNesting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(FuzzSupport::Bytes(data, size));
    XmlNesting::Within(xml);
    ProcessXmlReader::MessageKind(xml);
    ProcessXmlReader::ChildTexts(xml);
    ProcessXmlReader::RootAttribute(xml, QStringLiteral("req"));
    return 0;
}
