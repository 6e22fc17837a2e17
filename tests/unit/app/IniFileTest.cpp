#include "app/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;
using veltrane::app::IniDocument;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Texts that a round trip must keep byte for byte: already in the written form.
struct RoundTripCase {
    const char* name;
    QByteArray bytes;
};

const RoundTripCase roundTripCases[] = {
    {"Empty", ""},
    {"EmptySection", "[Empty]\r\n"},
    {"Backslashes", "[Paths]\r\nFolder=C:\\Users\\me\\\r\nShare=\\\\server\\x\r\n"},
    {"Commas", "[List]\r\nItems=a,b, c,,\r\n"},
    {"EqualSigns", "[Math]\r\nSum=a=b+c==d\r\n"},
    {"EmptyValue", "[Main]\r\nKey=\r\n"},
    {"InnerSpaces", "[My Section]\r\nSome Key=two  spaces\there\r\n"},
    {"Cyrillic", "[Раздел]\r\nИмя=Привет, мир\r\n"},
    {"QuotesAndSemicolons", "[Main]\r\nText=\"quoted\" ; not a comment # nor this\r\n"},
    {"SeveralSections",
     "[Zeta]\r\nb=2\r\na=1\r\n\r\n[Alpha]\r\nz=26\r\ny=25\r\n\r\n[Middle]\r\nk=v\r\n"},
};

TEST(IniDocumentRoundTrip, KeepsWrittenFormByteForByte)
{
    for (const RoundTripCase& c : roundTripCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniDocument::parse(c.bytes).serialize(), c.bytes);
    }
}

TEST(IniDocumentRoundTrip, ValuesAreWrittenAndReadVerbatim)
{
    struct Case {
        QString key;
        QString value;
        QByteArray line;
    };
    const Case cases[] = {
        {u"Folder"_s, u"C:\\Users\\me\\"_s, "Folder=C:\\Users\\me\\"},
        {u"Share"_s, u"\\\\server\\x"_s, "Share=\\\\server\\x"},
        {u"List"_s, u"a,b, c,,"_s, "List=a,b, c,,"},
        {u"Sum"_s, u"a=b+c==d"_s, "Sum=a=b+c==d"},
        {u"Имя"_s, u"Привет, мир"_s, "Имя=Привет, мир"},
        {u"Quoted"_s, u"\"x\" ; y # z"_s, "Quoted=\"x\" ; y # z"},
        {u"Empty"_s, u""_s, "Empty="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        IniDocument doc;
        doc.setValue(u"Main"_s, c.key, c.value);
        const QByteArray bytes = doc.serialize();
        EXPECT_EQ(bytes, "[Main]\r\n" + c.line + "\r\n");
        EXPECT_EQ(IniDocument::parse(bytes).value(u"Main", c.key), c.value);
    }
}

TEST(IniDocumentRoundTrip, SetValuesAreWrittenWithCrLfInOrderOfFirstUse)
{
    IniDocument doc;
    doc.setValue(u"Window"_s, u"Width"_s, u"640"_s);
    doc.setValue(u"Paths"_s, u"Home"_s, u"/home/ü ser"_s);
    doc.setValue(u"Window"_s, u"Height"_s, u"480"_s);
    doc.setValue(u"WINDOW"_s, u"width"_s, u"800"_s);
    doc.setIntValue(u"Paths"_s, u"Depth"_s, -3);

    EXPECT_EQ(doc.serialize(), QByteArray("[Window]\r\nWidth=800\r\nHeight=480\r\n"
                                          "\r\n"
                                          "[Paths]\r\nHome=/home/ü ser\r\nDepth=-3\r\n"));
    EXPECT_EQ(doc.sections(), (QStringList{u"Window"_s, u"Paths"_s}));
    EXPECT_EQ(doc.keys(u"window"), (QStringList{u"Width"_s, u"Height"_s}));
}

TEST(IniDocumentRoundTrip, ALineBreakAnywhereIsRefusedAndAddsNoKey)
{
    struct Case {
        const char* what;
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"LF in the value", u"dir"_s, u"dir"_s, u"/home/u\n[update]\nserver=http://evil"_s},
        {"CR LF in the value", u"dir"_s, u"dir"_s, u"/home/u\r\ncount=0"_s},
        {"CR alone in the value", u"dir"_s, u"dir"_s, u"/home/u\rcount=0"_s},
        {"LF in the key", u"dir"_s, u"dir\ncount"_s, u"0"_s},
        {"CR in the section", u"dir]\r"_s, u"dir"_s, u"0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniDocument doc = IniDocument::parse("[dir]\r\ncount=2\r\ndir=/kept\r\n");

        EXPECT_FALSE(doc.setValue(c.section, c.key, c.value));

        EXPECT_EQ(doc.serialize(), QByteArray("[dir]\r\ncount=2\r\ndir=/kept\r\n"));
    }
    IniDocument doc;
    EXPECT_TRUE(doc.setValue(u"dir"_s, u"dir"_s, u"/home/u/no break"_s));
    EXPECT_TRUE(doc.setIntValue(u"dir"_s, u"count"_s, 2));
}

TEST(IniDocumentRoundTrip, SetValueTrimsLikeTheReader)
{
    IniDocument doc;
    doc.setValue(u" Main\t"_s, u"\tKey "_s, u"  value with inner  blanks \t"_s);

    EXPECT_EQ(doc.sections(), QStringList{u"Main"_s});
    EXPECT_EQ(doc.value(u"Main", u"Key"), u"value with inner  blanks"_s);
    EXPECT_EQ(doc.serialize(), QByteArray("[Main]\r\nKey=value with inner  blanks\r\n"));
}

struct LookupCase {
    const char* name;
    QByteArray bytes;
    QString section;
    QString key;
    std::optional<QString> expected;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniDocumentLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniDocumentLookup, FindsTheExpectedValue)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(IniDocument::parse(c.bytes).value(c.section, c.key), c.expected);
}

const LookupCase lookupCases[] = {
    {"Plain", "[Main]\r\nKey=1\r\n", u"Main"_s, u"Key"_s, u"1"_s},
    {"LfOnly", "[Main]\nKey=1\nNext=2\n", u"Main"_s, u"Next"_s, u"2"_s},
    {"NoFinalLineEnd", "[Main]\r\nKey=last", u"Main"_s, u"Key"_s, u"last"_s},
    {"SectionCaseInsensitive", "[Main]\r\nKey=1\r\n", u"mAIN"_s, u"Key"_s, u"1"_s},
    {"KeyCaseInsensitive", "[Main]\r\nKey=1\r\n", u"Main"_s, u"KEY"_s, u"1"_s},
    {"NonAsciiCaseMatters", "[Main]\r\nÄpfel=1\r\n", u"Main"_s, u"äpfel"_s, std::nullopt},
    {"MissingSection", "[Main]\r\nKey=1\r\n", u"Other"_s, u"Key"_s, std::nullopt},
    {"MissingKey", "[Main]\r\nKey=1\r\n", u"Main"_s, u"Other"_s, std::nullopt},
    {"EmptyValueIsPresent", "[Main]\r\nKey=\r\n", u"Main"_s, u"Key"_s, u""_s},
    {"BlanksTrimmed", "  [ Main ]  \r\n \t Key \t=\t  a b  \r\n", u"Main"_s, u"Key"_s, u"a b"_s},
    {"FirstDuplicateWins", "[Main]\r\nKey=first\r\nkey=second\r\n", u"Main"_s, u"Key"_s,
     u"first"_s},
    {"DuplicateSectionsMerge", "[Main]\r\nA=1\r\n[Other]\r\nA=2\r\n[MAIN]\r\nB=3\r\nA=4\r\n",
     u"Main"_s, u"B"_s, u"3"_s},
    {"DuplicateSectionKeepsFirstValue", "[Main]\r\nA=1\r\n[Other]\r\n[main]\r\nA=4\r\n", u"Main"_s,
     u"A"_s, u"1"_s},
    {"SemicolonComment", "[Main]\r\n;Key=1\r\n", u"Main"_s, u";Key"_s, std::nullopt},
    {"HashComment", "[Main]\r\n  # Key=1\r\nKey=2\r\n", u"Main"_s, u"Key"_s, u"2"_s},
    {"CommentMarkInsideValue", "[Main]\r\nKey=a ; b # c\r\n", u"Main"_s, u"Key"_s, u"a ; b # c"_s},
    {"GarbageLinesSkipped", "[Main]\r\njust words\r\n\r\n\x01\x02\r\nKey=1\r\n", u"Main"_s,
     u"Key"_s, u"1"_s},
    {"KeyBeforeAnySection", "Key=1\r\n[Main]\r\n", u"Main"_s, u"Key"_s, std::nullopt},
    {"EmptyKeyIgnored", "[Main]\r\n=1\r\n", u"Main"_s, u""_s, std::nullopt},
    {"UnclosedSectionIgnored", "[Main]\r\n[Broken\r\nKey=1\r\n", u"Main"_s, u"Key"_s, u"1"_s},
    {"UnclosedSectionNotCreated", "[Broken\r\nKey=1\r\n", u"Broken"_s, u"Key"_s, std::nullopt},
    {"TextAfterClosingBracket", "[Main] ; note\r\nKey=1\r\n", u"Main"_s, u"Key"_s, u"1"_s},
    {"NameUpToLastBracket", "[a]b]\r\nKey=1\r\n", u"a]b"_s, u"Key"_s, u"1"_s},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[Main]\r\nKey=1\r\n", u"Main"_s, u"Key"_s, u"1"_s},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniDocumentLookup, testing::ValuesIn(lookupCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(IniDocumentNames, KeepFirstSpellingAndOrder)
{
    const IniDocument doc =
        IniDocument::parse("Orphan=1\r\n[Main]\r\nKey=1\r\n[Extra]\r\n; c\r\n[MAIN]\r\n"
                           "key=2\r\nOther=3\r\n[Broken\r\n");

    EXPECT_EQ(doc.sections(), (QStringList{u"Main"_s, u"Extra"_s}));
    EXPECT_EQ(doc.keys(u"main"), (QStringList{u"Key"_s, u"Other"_s}));
    EXPECT_EQ(doc.keys(u"Extra"), QStringList{});
    EXPECT_EQ(doc.keys(u"Missing"), QStringList{});
    EXPECT_EQ(doc.serialize(), QByteArray("[Main]\r\nKey=1\r\nOther=3\r\n\r\n[Extra]\r\n"));
}

TEST(IniDocumentNames, InvalidUtf8KeepsTheValidKeys)
{
    const IniDocument doc = IniDocument::parse(
        "[Main]\r\nBad=\xFF\xFE\xC3\r\nGood=ok\r\n\xE2\x82=x\r\nLast=\xF0\x9F\x98\x80\r\n");

    EXPECT_EQ(doc.value(u"Main", u"Bad"), u"\uFFFD\uFFFD\uFFFD"_s);
    EXPECT_EQ(doc.value(u"Main", u"Good"), u"ok"_s);
    EXPECT_EQ(doc.value(u"Main", u"Last"), u"\U0001F600"_s);
    EXPECT_EQ(doc.keys(u"Main").size(), 4);
    // What was read is written back as valid UTF-8 and reads the same again.
    const IniDocument again = IniDocument::parse(doc.serialize());
    EXPECT_EQ(again.keys(u"Main"), doc.keys(u"Main"));
    EXPECT_EQ(again.value(u"Main", u"Bad"), doc.value(u"Main", u"Bad"));
}

struct IntCase {
    const char* name;
    QByteArray value;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int fallback = -77;

const IntCase intCases[] = {
    {"Zero", "0", 0},
    {"Positive", "42", 42},
    {"Negative", "-42", -42},
    {"PlusSign", "+7", 7},
    {"LeadingZeros", "007", 7},
    {"SurroundingBlanks", "  12\t", 12},
    {"Max", "2147483647", std::numeric_limits<int>::max()},
    {"Min", "-2147483648", std::numeric_limits<int>::min()},
    {"AboveMax", "2147483648", fallback},
    {"BelowMin", "-2147483649", fallback},
    {"HugeOverflow", "99999999999999999999999", fallback},
    {"Empty", "", fallback},
    {"SignOnly", "-", fallback},
    {"DoubleSign", "--1", fallback},
    {"TrailingLetters", "12abc", fallback},
    {"Fraction", "1.5", fallback},
    {"Hex", "0x10", fallback},
    {"Exponent", "1e3", fallback},
    {"InnerBlank", "1 2", fallback},
    {"NonAsciiDigits", "\xD9\xA3", fallback},
    {"Word", "many", fallback},
};

class IniDocumentIntValue : public testing::TestWithParam<IntCase> {};

TEST_P(IniDocumentIntValue, ParsesDecimalOrFallsBack)
{
    const IntCase& c = GetParam();
    const IniDocument doc = IniDocument::parse("[Main]\r\nNumber=" + c.value + "\r\n");
    EXPECT_EQ(doc.intValue(u"Main", u"Number", fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniDocumentIntValue, testing::ValuesIn(intCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(IniDocumentIntValue, MissingKeyOrSectionFallsBack)
{
    const IniDocument doc = IniDocument::parse("[Main]\r\nNumber=5\r\n");
    EXPECT_EQ(doc.intValue(u"Main", u"Other", fallback), fallback);
    EXPECT_EQ(doc.intValue(u"Other", u"Number", fallback), fallback);
}

TEST(IniDocumentIntValue, SetIntValueReadsBack)
{
    IniDocument doc;
    for (const int value :
         {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        doc.setIntValue(u"Main"_s, u"Number"_s, value);
        EXPECT_EQ(doc.intValue(u"Main", u"Number", fallback), value);
        EXPECT_EQ(doc.value(u"Main", u"Number"), QString::number(value));
    }
}

TEST(IniFileOnDisk, WriteThenReadGivesTheSameDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"settings.ini"_s);

    IniDocument doc;
    doc.setValue(u"Main"_s, u"Folder"_s, u"C:\\Temp\\Ü,x=y"_s);
    doc.setIntValue(u"Window"_s, u"Left"_s, -1200);
    ASSERT_TRUE(veltrane::app::writeIniFile(path, doc));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), doc.serialize());

    const std::optional<IniDocument> read = veltrane::app::readIniFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->serialize(), doc.serialize());
    EXPECT_EQ(read->value(u"main", u"folder"), u"C:\\Temp\\Ü,x=y"_s);
    EXPECT_EQ(read->intValue(u"Window", u"Left", 0), -1200);
}

TEST(IniFileOnDisk, MissingOrOversizedFileGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(veltrane::app::readIniFile(dir.filePath(u"missing.ini"_s)).has_value());

    const QString atLimit = dir.filePath(u"at-limit.ini"_s);
    const QString overLimit = dir.filePath(u"over-limit.ini"_s);
    const QByteArray header = "[Main]\r\nKey=";
    const QByteArray filler(veltrane::app::IniFileMaxBytes - header.size(), 'x');
    for (const auto& [path, bytes] :
         {std::pair{atLimit, header + filler}, std::pair{overLimit, header + filler + 'x'}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    const std::optional<IniDocument> read = veltrane::app::readIniFile(atLimit);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value(u"Main", u"Key"), QString::fromLatin1(filler));
    EXPECT_FALSE(veltrane::app::readIniFile(overLimit).has_value());
}

} // namespace
