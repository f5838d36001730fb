// The hyphenation points kept in a file from run to run: a word is answered from the file only as
// the patterns would answer it, and a file that does not belong to the dictionary is not used.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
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

    // Replaced by another dictionary of the same size and time (as "cp -p" or "rsync -t" leave
    // it): its contents tell it from the one the points were found with.
    ASSERT_TRUE(ohneMuster(kWoerter, woerterbuch));
    ASSERT_EQ(::stat(woerterbuch.c_str(), &st), 0);
    support::writeFile(woerterbuch, "UTF-8\n1d\n1f\n");
    const timespec gleich[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, woerterbuch.c_str(), gleich, 0), 0);
    struct stat jetzt;
    ASSERT_EQ(::stat(woerterbuch.c_str(), &jetzt), 0);
    ASSERT_EQ(jetzt.st_size, st.st_size);
    EXPECT_FALSE(ohneMuster(kWoerter, woerterbuch));
}

// The words a program hands over (those of its own texts) are kept whenever the patterns are read:
// in the background at once, for a word asked, or before they were handed; a later run answers
// them all without the patterns, whatever the file held before.
TEST_F(KeptHyphenation, WordsHandedOverAreKeptWheneverThePatternsAreRead) {
    const std::string kopie = pfad("kopie.dic");
    kleinesWoerterbuch(kopie);
    auto fremdeDatei = [&] {
        const Hyphenation h(kopie, behalten);
        h.points("abcdefgh");
    };
    const std::vector<std::pair<const char*, std::function<void()>>> vorher = {
        {"no file", [&] { std::filesystem::remove(behalten); }},
        {"a damaged file", [&] { support::writeFile(behalten, "Hallo\n"); }},
        {"a file for another dictionary", fremdeDatei},
        {"a file another run keeps a word in",
         [&] {
             std::filesystem::remove(behalten);
             behalte({"fedcbahb"});
         }},
    };
    const QString getippt = "ghabfdxx";  // a word of the person's own
    const std::vector<std::pair<const char*, std::function<void(const Hyphenation&)>>> laeufe = {
        {"handed over, nothing asked", [&](const Hyphenation& h) { h.keepAlso(kWoerter); }},
        {"handed over, then a word asked",
         [&](const Hyphenation& h) {
             h.keepAlso(kWoerter);
             h.points(getippt);
         }},
        {"handed over after the patterns were read",
         [&](const Hyphenation& h) {
             h.points(getippt);
             h.keepAlso(kWoerter);
         }},
    };
    for (const auto& [zustand, anlegen] : vorher) {
        for (const auto& [lauf, tun] : laeufe) {
            SCOPED_TRACE(std::string(zustand) + ", " + lauf);
            anlegen();
            {
                const Hyphenation erste(woerterbuch, behalten);
                tun(erste);
                EXPECT_TRUE(erste.patternsRead());
            }  // waits for what it reads in the background
            const Hyphenation zweite(woerterbuch, behalten);
            zweite.keepAlso(kWoerter);
            EXPECT_FALSE(zweite.patternsRead());  // nothing to read them for
            std::vector<QString> alle = kWoerter;
            if (zustand == vorher.back().first) alle.push_back("fedcbahb");
            EXPECT_TRUE(ohneMuster(alle, woerterbuch));
        }
    }
}

// A word without four letters in a row has no points with any patterns: it is answered without
// them, and when handed over it is no reason to read them at the start.
TEST_F(KeptHyphenation, WordsWithoutFourLettersInARowNeedNoPatterns) {
    const std::vector<QString> kurz = {"Typ", "0-4", "Ab1cd", "01.02.2026", "Typ:", "/"};
    const Hyphenation muster(woerterbuch);
    const Hyphenation h(woerterbuch, behalten);
    h.keepAlso(kurz);
    h.keepAlso({"abc\tdefg"});  // a word the file cannot hold: would be read for at every start
    for (const QString& w : kurz) EXPECT_EQ(h.points(w), muster.points(w)) << w.toStdString();
    EXPECT_FALSE(h.patternsRead());
    EXPECT_FALSE(std::filesystem::exists(behalten));
}

// The program is told before a thread reads the patterns for a word (to show the hourglass), and
// only then: never for a word kept or found before.
TEST_F(KeptHyphenation, TheWaitHookRunsOnlyBeforeThePatternsAreReadForAWord) {
    int gewartet = 0;
    Hyphenation::setWaitHook([&] { ++gewartet; });
    struct Zuruecksetzen {
        ~Zuruecksetzen() { Hyphenation::setWaitHook(nullptr); }
    } zuruecksetzen;
    {
        const Hyphenation h(woerterbuch, behalten);
        h.points("Typ");
        EXPECT_EQ(gewartet, 0);
        h.points("abcdefgh");
        EXPECT_EQ(gewartet, 1);
        h.points("bdfhbdfh");
        h.points("abcdefgh");
        EXPECT_EQ(gewartet, 1);
    }
    const Hyphenation h(woerterbuch, behalten);
    h.points("bdfhbdfh");
    EXPECT_EQ(gewartet, 1);
    h.points("ghabfdxx");
    EXPECT_EQ(gewartet, 2);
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
