/*
 * Checks how a release manifest is hashed, parsed, verified and matched against a program.
 * readSignedManifest needs both a valid signature over the exact bytes and a well-formed text;
 * parseManifest is also tried without a signature. The bad texts are signed with the right key, so
 * their refusal has to come from the parser, while the signature test uses well-formed texts, so
 * there the signature decides.
 */
#include "update/ReleaseManifest.h"

#include "TestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

// The literal is split because \x7f followed by E would be read as one longer hex escape. The
// length 16 counts the zero byte inside, and 300 repeats make 4800 bytes.
const QByteArray Program = QByteArray("\x7f"
                                      "ELF\0new program",
                                      16)
                               .repeated(300);

// Flips the lowest bit of one byte in a copy, so the result has the same length but always
// differs. `at` has to be a valid index.
QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

// Uses Qt's SHA-256 as a second opinion, so the expected values do not come from the sha256()
// under test.
QByteArray hashHex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

TEST(ReleaseManifest, Sha256MatchesAnotherImplementation)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("abc"), Program})
        EXPECT_EQ(sha256(bytes).toHex(), hashHex(bytes));
    EXPECT_EQ(sha256("abc").toHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ReleaseManifest, APublishersManifestIsReadAndDescribesOnlyItsProgram)
{
    const KeyPair keys;
    const SignedRelease release = keys.release(Program, "1.10.2");
    const std::optional<ReleaseManifest> manifest =
        readSignedManifest(release.manifest, release.signature, keys.publicKey);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->product, u"Veltrane"_s);
    EXPECT_EQ(manifest->version, *VersionNumber::parse(u"1.10.2"_s));
    EXPECT_EQ(manifest->size, Program.size());
    EXPECT_EQ(manifest->sha256.toHex(), hashHex(Program));

    EXPECT_TRUE(manifest->describes(Program));
    // The size still fits here, so the hash has to notice the change. The next two are one byte
    // too long and one too short, 4801 and 4799 against 4800.
    EXPECT_FALSE(manifest->describes(flipped(Program, 2000)));
    EXPECT_FALSE(manifest->describes(Program + '\0'));
    EXPECT_FALSE(manifest->describes(Program.chopped(1)));
    EXPECT_FALSE(manifest->describes({}));
}

TEST(ReleaseManifest, NamesItDoesNotKnowAreLeftOutInAnyOrder)
{
    const QByteArray text = "sha256=" + hashHex(Program) + "\nnotes=Faster start\nversion=2.0\n" +
                            "size=" + QByteArray::number(Program.size()) +
                            "\nproduct=Veltrane\nx-channel=stable\n";
    const std::optional<ReleaseManifest> manifest = parseManifest(text);
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(manifest->describes(Program));
    // 2.0 and 2 count as the same version, so a missing part compares like a zero.
    EXPECT_EQ(manifest->version, *VersionNumber::parse(u"2"_s));
}

struct BadManifest {
    const char* name;
    QByteArray text;
};

// Hash and Size are computed from Program at start-up, so they have to stay below it in this file.
const QByteArray Hash = hashHex(Program);
const QByteArray Size = QByteArray::number(Program.size());

QByteArray fields(const QByteArray& product, const QByteArray& version, const QByteArray& size,
                  const QByteArray& hash)
{
    // The line end after the last field is part of the format; the NoLastLineEnd case chops just
    // that.
    return "product=" + product + "\nversion=" + version + "\nsize=" + size + "\nsha256=" + hash +
           "\n";
}

class BadManifests : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BadManifests, AreRefusedEvenWhenSigned)
{
    const KeyPair keys;
    const QByteArray& text = GetParam().text;
    EXPECT_FALSE(readSignedManifest(text, keys.sign(text), keys.publicKey));
}

// Most cases take the valid text and spoil one thing. In NulByte the length 8 keeps the zero byte,
// which a plain literal would end at. 268435457 is one more than 256 * 1024 * 1024, and the twenty
// nines do not fit into 64 bits, so a wrapping conversion must not turn them into an acceptable
// size. ShortHash has 62 digits and LongHash 66, while HashNotHex keeps all 64 and fails on its
// last character alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadManifests,
    ::testing::Values(
        BadManifest{"Empty", ""},
        BadManifest{"NoLastLineEnd", fields("Veltrane", "1.9", Size, Hash).chopped(1)},
        BadManifest{"CrLfLineEnds", fields("Veltrane", "1.9", Size, Hash).replace("\n", "\r\n")},
        BadManifest{"BlankLine", fields("Veltrane", "1.9", Size, Hash) + "\n"},
        BadManifest{"LineWithoutEquals", fields("Veltrane", "1.9", Size, Hash) + "comment\n"},
        BadManifest{"UpperCaseName", fields("Veltrane", "1.9", Size, Hash) + "Notes=x\n"},
        BadManifest{"SpaceBeforeEquals",
                    fields("Veltrane", "1.9", Size, Hash).replace("size=", "size =")},
        BadManifest{"NonAscii", fields("Veltrane", "1.9", Size, Hash) + "notes=\xce\xb2\n"},
        BadManifest{"NulByte", fields("Veltrane", "1.9", Size, Hash) + QByteArray("notes=\0\n", 8)},
        BadManifest{"TwiceTheVersion", fields("Veltrane", "1.9", Size, Hash) + "version=1.7\n"},
        BadManifest{"NoProduct", "version=1.9\nsize=" + Size + "\nsha256=" + Hash + "\n"},
        BadManifest{"NoSize", "product=Veltrane\nversion=1.9\nsha256=" + Hash + "\n"},
        BadManifest{"NoHash", "product=Veltrane\nversion=1.9\nsize=" + Size + "\n"},
        BadManifest{"OtherProduct", fields("Veltrane Pro", "1.9", Size, Hash)},
        BadManifest{"ProductInOtherCase", fields("veltrane", "1.9", Size, Hash)},
        BadManifest{"VersionNotNumbers", fields("Veltrane", "1.9-beta", Size, Hash)},
        BadManifest{"EmptyVersion", fields("Veltrane", "", Size, Hash)},
        BadManifest{"SizeZero", fields("Veltrane", "1.9", "0", Hash)},
        BadManifest{"NegativeSize", fields("Veltrane", "1.9", "-" + Size, Hash)},
        BadManifest{"SizeWithSign", fields("Veltrane", "1.9", "+" + Size, Hash)},
        BadManifest{"SizeOverTheLimit", fields("Veltrane", "1.9", "268435457", Hash)},
        BadManifest{"SizeOverflowing", fields("Veltrane", "1.9", "99999999999999999999", Hash)},
        BadManifest{"ShortHash", fields("Veltrane", "1.9", Size, Hash.chopped(2))},
        BadManifest{"LongHash", fields("Veltrane", "1.9", Size, Hash + "00")},
        BadManifest{"HashNotHex", fields("Veltrane", "1.9", Size, Hash.chopped(1) + "g")}),
    [](const ::testing::TestParamInfo<BadManifest>& testCase) { return testCase.param.name; });

TEST(ReleaseManifest, TheSizeLimitItselfIsAllowed)
{
    const KeyPair keys;
    // Exactly 256 MiB, so the limit is inclusive. That Hash belongs to a much smaller program does
    // not matter, since reading a manifest never sees the program.
    const QByteArray text = fields("Veltrane", "1.9", "268435456", Hash);
    EXPECT_TRUE(readSignedManifest(text, keys.sign(text), keys.publicKey));
}

TEST(ReleaseManifest, OnlyThePublishersSignatureOfTheseVeryBytesOpensIt)
{
    const KeyPair keys;
    const KeyPair otherKeys;
    const SignedRelease release = keys.release(Program, "1.9");
    const QByteArray older = fields("Veltrane", "1.7", Size, Hash);
    EXPECT_TRUE(readSignedManifest(release.manifest, release.signature, keys.publicKey));
    EXPECT_FALSE(readSignedManifest(release.manifest, release.signature, otherKeys.publicKey));
    EXPECT_FALSE(
        readSignedManifest(release.manifest, otherKeys.sign(release.manifest), keys.publicKey));
    EXPECT_FALSE(readSignedManifest(older, release.signature, keys.publicKey));
    // The parser would accept an added notes line, as it skips names it does not know, so the
    // signature has to refuse this text.
    EXPECT_FALSE(
        readSignedManifest(release.manifest + "notes=x\n", release.signature, keys.publicKey));
    EXPECT_FALSE(
        readSignedManifest(release.manifest, release.signature.chopped(1), keys.publicKey));
    EXPECT_FALSE(readSignedManifest(release.manifest, {}, keys.publicKey));
}

} // namespace
