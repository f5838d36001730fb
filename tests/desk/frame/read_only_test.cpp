// A data file that cannot be written: opening it for writing says what keeps it from that and how
// to read it all the same.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include "frame_fixture.h"
#include "support/fork.h"
#include "support/konten.h"

using namespace frame_test;

namespace {

class NurLesen : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(starte());  // no recent file, no name given: no file open
        h().clearRecords();
    }
    // A data file with two persons, closed again.
    std::string dateiMitPersonen(const std::string& name) {
        const std::string a = neueDatei(name);
        personenAnlegen(*gDatenbank, 2);
        mdi().mnuClose_Click();
        return a;
    }
    // The one message of opening `datei` for writing, which must fail.
    std::string oeffnenScheitert(const std::string& datei) {
        h().clearRecords();
        h().chooseFile(datei);
        mdi().mnuOpen_Click();
        EXPECT_FALSE(gDateiOffen);
        const auto m = h().messages();
        EXPECT_EQ(m.size(), 1u);
        return m.empty() ? std::string() : m.back();
    }
    static bool enthaelt(const std::string& text, const std::string& teil) {
        return text.find(teil) != std::string::npos;
    }
};

// Before: every cause gave "sie ist schreibgeschützt oder Sie haben keine Schreibberechtigung",
// also a folder the user may not write, and nothing said that the file opens read-only.
TEST_F(NurLesen, AFileThatCannotBeWrittenNamesTheCauseAndHowToReadIt) {
    const std::string a = dateiMitPersonen("A");
    ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
    std::string m = oeffnenScheitert(a);
    EXPECT_TRUE(enthaelt(m, "sie ist schreibgeschützt, oder Sie haben keine Schreibberechtigung für sie")) << m;
    EXPECT_TRUE(enthaelt(m, a)) << m;
    EXPECT_TRUE(enthaelt(m, DialogTxt(8))) << m;
    EXPECT_TRUE(enthaelt(DialogTxt(8), "„Schreibgeschützt öffnen“"));
    EXPECT_FALSE(enthaelt(m, "Nummer")) << m;
    EXPECT_EQ(h().records().back().style, forms::vbExclamation);
    // What the message says works.
    h().chooseFile(a, true);
    mdi().mnuOpen_Click();
    EXPECT_TRUE(gDateiOffen);
    mdi().mnuClose_Click();
    ASSERT_EQ(::chmod(a.c_str(), 0644), 0);

    // A medium that takes no writes (a read-only mount, which holds for root too).
    {
        support::NurLesbareAnsicht ansicht(dir);
        if (ansicht.fehler().empty()) {
            const std::string gesehen = (ansicht.pfad() / "A.ZDB").string();
            m = oeffnenScheitert(gesehen);
            EXPECT_TRUE(enthaelt(m, "Datenträger, der nur gelesen werden kann")) << m;
            EXPECT_TRUE(enthaelt(m, DialogTxt(8))) << m;
            h().chooseFile(gesehen, true);
            mdi().mnuOpen_Click();
            EXPECT_TRUE(gDateiOffen);
            mdi().mnuClose_Click();
            db::DBEngine::instance().releaseAll();
        } else {
            std::cerr << "no read-only mount on this machine: " << ansicht.fehler() << "\n";
        }
    }

    // A writable file in a folder the user may not write, where its log would go: the folder is
    // named. Root writes into any folder, so this runs in a child without root's capabilities.
    const fs::path ordner = dir / "nur_lesen";
    fs::create_directory(ordner);
    const std::string b = (ordner / "B.ZDB").string();
    fs::copy_file(a, b);
    fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
    const pid_t kind = support::forkChild();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rechte[2]{};
        ::syscall(SYS_capget, &kopf, rechte);
        for (auto& r : rechte) r.effective = r.permitted = r.inheritable = 0;
        ::syscall(SYS_capset, &kopf, rechte);
        h().clearRecords();
        h().chooseFile(b);
        mdi().mnuOpen_Click();
        const auto meldungen = h().messages();
        const bool benannt = !gDateiOffen && meldungen.size() == 1 &&
                             enthaelt(meldungen[0], "in ihren Ordner „" + ordner.string() + "“ dürfen Sie nicht") &&
                             enthaelt(meldungen[0], "Die Datei selbst ist nicht schreibgeschützt.") &&
                             enthaelt(meldungen[0], DialogTxt(8));
        h().chooseFile(b, true);
        mdi().mnuOpen_Click();
        const bool gelesen = gDateiOffen && h().messages().size() == 1;
        mdi().mnuClose_Click();
        ::_exit((benannt ? 0 : 1) | (gelesen ? 0 : 2));
    }
    const int status = support::childEnds(kind);
    fs::permissions(ordner, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the folder was not named as the cause, with the way to read the file";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the file did not open read-only";
}

}  // namespace
