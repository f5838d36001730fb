// The hyphenation points kept in a file from run to run: a word is answered from the file only as
// the patterns would answer it, and a file that does not belong to the dictionary is not used.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/chart/hyphenation.h"
#include "support/files.h"

using namespace chart;

namespace {

// A dictionary of a few patterns, which libhyphen reads at once: breaks before b, d, f and h, none
// between two of them.
void kleinesWoerterbuch(const std::string& pfad) { support::writeFile(pfad, "UTF-8\n1b\n1d\n1f\n1h\nb2d\n1ü\n"); }

const std::vector<QString> kWoerter = {"abcdefgh", "Abcdefgh", "Zebra-Abcdef", "xy", "acbdxhü", "Müdigkeit", "a1bcdef"};

class KeptHyphenation : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string pfad(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string woerterbuch = pfad("klein.dic");
    std::string behalten = pfad("einstellungen/Trennstellen.txt");
    void SetUp() override { kleinesWoerterbuch(woerterbuch); }

    // The file of points kept after these words were hyphenated with the patterns.
    void behalte(const std::vector<QString>& woerter) {
        const Hyphenation h(woerterbuch, behalten);
        for (const QString& w : woerter) h.points(w);
    }
    // Every word as the patterns read now give it, and whether the file of kept points answered
    // them all without the patterns.
    bool ohneMuster(const std::vector<QString>& woerter, const std::string& dic) {
        const Hyphenation muster(dic);
        const Hyphenation h(dic, behalten);
        for (const QString& w : woerter) EXPECT_EQ(h.points(w), muster.points(w)) << w.toStdString();
        return !h.patternsRead();
    }
};

TEST_F(KeptHyphenation, PointsFoundOnceAreAnsweredFromTheFileAsThePatternsGiveThem) {
    const Hyphenation muster(woerterbuch);
    ASSERT_TRUE(muster.available());
    ASSERT_FALSE(muster.points("abcdefgh").empty());
    {
        const Hyphenation erste(woerterbuch, behalten);
        EXPECT_FALSE(erste.patternsRead());  // nothing kept yet, and nothing asked
        for (const QString& w : kWoerter) EXPECT_EQ(erste.points(w), muster.points(w)) << w.toStdString();
        EXPECT_TRUE(erste.patternsRead());
    }
    // The folder was made, and the file stands in it alone: written beside and put in place whole.
    std::vector<std::string> im;
    for (const auto& e : std::filesystem::directory_iterator(dir.filePath("einstellungen").toStdString()))
        im.push_back(e.path().filename().string());
    EXPECT_EQ(im, std::vector<std::string>{"Trennstellen.txt"});

    // A later run answers the same words without the patterns, and a new word with them.
    {
        const Hyphenation zweite(woerterbuch, behalten);
        EXPECT_TRUE(zweite.available());
        for (const QString& w : kWoerter) EXPECT_EQ(zweite.points(w), muster.points(w)) << w.toStdString();
        EXPECT_FALSE(zweite.patternsRead());
        EXPECT_EQ(zweite.points("ghabfd"), muster.points("ghabfd"));
        EXPECT_TRUE(zweite.patternsRead());
    }
    std::vector<QString> alle = kWoerter;
    alle.push_back("ghabfd");
    EXPECT_TRUE(ohneMuster(alle, woerterbuch));
}

// Two runs at the same time each keep what they found: neither writes the other's words away.
TEST_F(KeptHyphenation, TwoRunsKeepTheWordsOfBoth) {
    const Hyphenation a(woerterbuch, behalten);
    const Hyphenation b(woerterbuch, behalten);
    a.points("abcdefgh");
    b.points("fedcbahb");
    a.points("bdfhbdfh");
    EXPECT_TRUE(ohneMuster({"abcdefgh", "fedcbahb", "bdfhbdfh"}, woerterbuch));
}

TEST_F(KeptHyphenation, AFileDamagedOrMadeForAnotherDictionaryIsNotUsed) {
    behalte(kWoerter);
    ASSERT_TRUE(ohneMuster(kWoerter, woerterbuch));
    const std::string gut = support::readFile(behalten);

    auto mitPruefsumme = [](std::string text) {
        // A file whose checksum fits what it says, as another program could write one.
        const size_t letzte = text.rfind('\n', text.size() - 2);
        text.erase(letzte + 1);
        const QByteArray h = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
        return text + "Pruefsumme " + h.toHex().toStdString() + "\n";
    };
    std::string punktVerschoben = gut;
    punktVerschoben[punktVerschoben.find("abcdefgh\t") + 9] = '4';
    std::string ausserhalb = gut;
    ausserhalb.insert(ausserhalb.find("abcdefgh\t"), "xyzq\t4\n");
    std::string doppelt = gut;
    doppelt.insert(doppelt.find("abcdefgh\t"), "abcdefgh\t\n");
    const std::vector<std::pair<const char*, std::string>> faelle = {
        {"a point changed", punktVerschoben},
        {"cut off", gut.substr(0, gut.size() / 2)},
        {"without its checksum", gut.substr(0, gut.rfind("Pruefsumme"))},
        {"no file of points", "Hallo\n"},
        {"empty", ""},
        {"a point outside its word", mitPruefsumme(ausserhalb)},
        {"a word twice", mitPruefsumme(doppelt)},
        {"another header", mitPruefsumme("ZUV Trennstellen 0" + gut.substr(gut.find('\n')))},
    };
    for (const auto& [fall, text] : faelle) {
        support::writeFile(behalten, text);
        EXPECT_FALSE(ohneMuster(kWoerter, woerterbuch)) << fall;
    }
    // A sound file, for the checks below to begin from.
    support::writeFile(behalten, gut);
    ASSERT_TRUE(ohneMuster(kWoerter, woerterbuch));

    // The same patterns under another name, and the dictionary changed on the disk since: the
    // points are found with the patterns again, and kept for that dictionary from then on.
    const std::string kopie = pfad("kopie.dic");
    kleinesWoerterbuch(kopie);
    EXPECT_FALSE(ohneMuster(kWoerter, kopie));
    EXPECT_TRUE(ohneMuster(kWoerter, kopie));
    EXPECT_FALSE(ohneMuster(kWoerter, woerterbuch));
    ASSERT_TRUE(ohneMuster(kWoerter, woerterbuch));
    support::writeFile(woerterbuch, "UTF-8\n1c\n1e\n");
    struct stat st;
    ASSERT_EQ(::stat(woerterbuch.c_str(), &st), 0);
    const timespec zeiten[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, woerterbuch.c_str(), zeiten, 0), 0);
    EXPECT_FALSE(ohneMuster(kWoerter, woerterbuch));
}

// Without a dictionary nothing is kept: no word has a point, and a dictionary installed later
// gives its points at once.
TEST_F(KeptHyphenation, WithoutADictionaryNothingIsKept) {
    const std::string fehlt = pfad("fehlt.dic");
    {
        const Hyphenation h(fehlt, behalten);
        EXPECT_FALSE(h.available());
        EXPECT_TRUE(h.points("abcdefgh").empty());
    }
    EXPECT_FALSE(std::filesystem::exists(behalten));
    kleinesWoerterbuch(fehlt);
    const Hyphenation h(fehlt, behalten);
    EXPECT_EQ(h.points("abcdefgh"), Hyphenation(fehlt).points("abcdefgh"));
    EXPECT_FALSE(h.points("abcdefgh").empty());
}

}  // namespace
