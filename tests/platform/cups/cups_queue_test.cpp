// Print jobs through a real CUPS queue of the test's own, and the tests' print system against the
// printers of the machine they run on.

#include <QPrinterInfo>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/draw/printer.h"
#include "support/drucksystem.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// The scheduler records each job with its title in its page log: in a shared queue the practice
// tells the clients' reports apart by that title.
TEST(CupsQueue, EachJobCarriesTheNameOfItsDocumentAsItsTitle) {
    support::Druckserver cups;
    std::string warum;
    ASSERT_TRUE(cups.starten("ZUVTest", warum)) << warum;
    support::druckserverWaehlen(cups.server());
    ASSERT_EQ(support::druckerNamen(), "ZUVTest");

    draw::Printer pr;
    pr.setDeviceName("ZUVTest");
    pr.setDocName("Bericht Weiß-Özdemir Jürgen");
    pr.Print({"Seite eins"});
    pr.EndDoc();
    pr.setDocName("Fragebogen");
    pr.Print({"Aussage 1"});
    pr.EndDoc();
    pr.Print({"ohne Namen"});  // a document that names itself not: a title all the same
    pr.EndDoc();

    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (cups.titel().size() < 3 && std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(cups.titel(), (std::vector<std::string>{"Bericht Weiß-Özdemir Jürgen", "Fragebogen", "Ausdruck"}))
        << cups.fehlerprotokoll();
}

// What every test program sees of printers, on any machine: none, so that nothing printed
// reaches a printer of the machine and each print asks for its PDF file.
TEST(EigenesDrucksystem, HasNoPrinter) {
    EXPECT_EQ(support::druckerNamen(), "");
    EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    draw::Printer pr;
    EXPECT_FALSE(pr.hasTarget());
}

// A machine with a printer, as a developer's is: a CUPS scheduler with a queue "PDF" that the
// environment names as the machine's. The test program sees none of it.
TEST(EigenesDrucksystem, APrinterOfTheMachineIsNotSeenByTheTests) {
    support::Druckserver maschine;
    std::string warum;
    ASSERT_TRUE(maschine.starten("PDF", warum)) << warum;
    ASSERT_NE(support::run("LC_ALL=C lpstat -h " + maschine.server() + " -p").output.find("printer PDF"),
              std::string::npos);
    const std::string selbst = fs::read_symlink("/proc/self/exe").string();
    const auto r = support::run("CUPS_SERVER=" + support::shellQuote(maschine.server()) + " " +
                                support::shellQuote(selbst) + " --gtest_filter=EigenesDrucksystem.HasNoPrinter");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}
