// The layers of the programs, read from the sources: a folder includes only the folders below it,
// so a subsystem reaches the main window through the one port and never through the frame, and
// inside platform/ drawing and help ask the person through the Host below them, never through the
// windows above.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The platform's folders from the bottom up; a folder includes its own and those of lower steps,
// never one of its own step (side by side) nor one above. The first five are the library without
// windows (zuv_platform).
const std::vector<std::vector<std::string>>& plattformStufen() {
    static const std::vector<std::vector<std::string>> s = {
        {"platform/vb"},
        {"platform/files"},
        {"platform/ini", "platform/xml", "platform/db"},
        {"platform/host"},
        {"platform/draw", "platform/help"},
        {"platform/forms"},
        {"platform/chart", "platform/report"},
    };
    return s;
}

// The folders each folder may include; platform/ is below all of the desk's and codex's.
const std::map<std::string, std::set<std::string>>& erlaubt() {
    static const std::map<std::string, std::set<std::string>> e = [] {
        std::map<std::string, std::set<std::string>> m = {
            {"desk/common", {"desk/common"}},
            {"desk/testing", {"desk/common", "desk/testing"}},
            {"desk/charts", {"desk/common", "desk/testing", "desk/charts"}},
            {"desk/reports", {"desk/common", "desk/testing", "desk/reports"}},
            {"desk/evaluation", {"desk/common", "desk/testing", "desk/charts", "desk/reports", "desk/evaluation"}},
            {"desk/frame",
             {"desk/common", "desk/testing", "desk/charts", "desk/reports", "desk/evaluation", "desk/frame"}},
            {"codex", {"desk/common", "codex"}},
        };
        std::set<std::string> darunter;
        for (const auto& stufe : plattformStufen()) {
            for (const auto& ordner : stufe) {
                m[ordner] = darunter;
                m[ordner].insert(ordner);
            }
            darunter.insert(stufe.begin(), stufe.end());
        }
        for (auto& [ordner, darf] : m)
            if (ordner.rfind("platform/", 0) != 0) darf.insert(darunter.begin(), darunter.end());
        return m;
    }();
    return e;
}

std::string schicht(const std::string& rel) {
    for (const auto& [ordner, _] : erlaubt())
        if (rel.rfind(ordner + "/", 0) == 0) return ordner;
    return "";
}

// The file of the tree an include names, found as the compiler finds it: a quoted name first
// beside the file that includes it, then below the source root (the programs' one include
// folder); a name in angle brackets below the root only. Empty where it names no file there (a
// header of the system).
fs::path aufgeloest(const fs::path& wurzel, const fs::path& datei, char klammer, const std::string& name) {
    std::vector<fs::path> orte;
    if (klammer == '"') orte.push_back(datei.parent_path() / name);
    orte.push_back(wurzel / name);
    for (const fs::path& ort : orte) {
        std::error_code ec;
        if (fs::is_regular_file(ort, ec)) return fs::weakly_canonical(ort);
    }
    return {};
}

// Every include of desk/, codex/ and platform/ below `wurzel` that reaches a layer above its own
// or beside it, or a file outside the programs' layers; and every file of platform/ that lies in
// no step of its order.
std::vector<std::string> verstoesse(const fs::path& wurzelAngegeben) {
    const fs::path wurzel = fs::weakly_canonical(wurzelAngegeben);
    const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
    const std::regex bedingt(R"(__has_include)");
    std::vector<std::string> falsch;
    for (const char* oben : {"desk", "codex", "platform"}) {
        if (!fs::exists(wurzel / oben)) continue;
        for (const auto& e : fs::recursive_directory_iterator(wurzel / oben)) {
            if (!e.is_regular_file()) continue;
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string rel = fs::relative(e.path(), wurzel).generic_string();
            const std::string von = schicht(rel);
            if (von.empty()) {
                // A new folder of the platform takes its step in the order before it is used.
                if (rel.rfind("platform/", 0) == 0) falsch.push_back(rel + " lies in no step of the platform");
                continue;
            }
            std::ifstream in(e.path());
            std::string zeile;
            for (int nr = 1; std::getline(in, zeile); ++nr) {
                std::smatch m;
                if (std::regex_search(zeile, bedingt))
                    falsch.push_back(rel + ":" + std::to_string(nr) + " __has_include");
                if (!std::regex_search(zeile, m, include)) continue;
                const fs::path ziel = aufgeloest(wurzel, e.path(), m[1].str()[0], m[2].str());
                if (ziel.empty()) continue;
                const std::string nach = ziel.lexically_relative(wurzel).generic_string();
                const std::string wo = rel + ":" + std::to_string(nr) + " includes " + m[2].str();
                if (nach.rfind("../", 0) == 0 || schicht(nach).empty())
                    falsch.push_back(wo + " (" + nach + "), outside the programs' layers");
                else if (!erlaubt().at(von).count(schicht(nach)))
                    falsch.push_back(wo + (nach == m[2].str() ? "" : " (" + nach + ")"));
            }
        }
    }
    return falsch;
}

}  // namespace

TEST(Layering, EachFolderIncludesOnlyTheLayersBelowIt) {
    const auto falsch = verstoesse(ZUV_SOURCE_DIR);
    std::string liste;
    for (const auto& f : falsch) liste += "\n  " + f;
    EXPECT_TRUE(falsch.empty()) << liste;
}

// An include is judged by the file it reaches, however it names it: a path relative to the
// including file reaches a layer as a path from the root does.
TEST(Layering, AnIncludeIsJudgedByTheFileItNames) {
    const fs::path wurzel = fs::temp_directory_path() / ("zuv-schichten-" + std::to_string(::getpid()));
    fs::remove_all(wurzel);
    struct Weg {
        ~Weg() { fs::remove_all(w); }
        fs::path w;
    } weg{wurzel};
    auto datei = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((wurzel / rel).parent_path());
        std::ofstream(wurzel / rel) << text;
    };
    datei("platform/forms/form.h", "#pragma once\n");
    datei("platform/files/paths.h", "#pragma once\n");
    datei("desk/testing/urteile.h", "#pragma once\n");
    datei("desk/frame/globals.h", "#pragma once\n");
    datei("tests/support/files.h", "#pragma once\n");
    datei("platform/draw/bild.h", "#pragma once\n#include \"../forms/form.h\"\n");
    datei("platform/draw/bild.cpp",
          "#include \"bild.h\"\n#include \"../files/paths.h\"\n#include <vector>\n#include \"sqlite3.h\"\n"
          "#include <platform/files/paths.h>\n");
    datei("desk/common/a.cpp", "#include \"../testing/urteile.h\"\n#  include \"../common/../frame/globals.h\"\n");
    datei("desk/common/b.cpp", "#include \"desk/frame/globals.h\"\n#include <desk/testing/urteile.h>\n");
    datei("desk/testing/c.cpp", "#include \"../../tests/support/files.h\"\n#include \"urteile.h\"\n");
    std::vector<std::string> falsch = verstoesse(wurzel);
    std::sort(falsch.begin(), falsch.end());
    EXPECT_EQ(falsch,
              (std::vector<std::string>{
                  "desk/common/a.cpp:1 includes ../testing/urteile.h (desk/testing/urteile.h)",
                  "desk/common/a.cpp:2 includes ../common/../frame/globals.h (desk/frame/globals.h)",
                  "desk/common/b.cpp:1 includes desk/frame/globals.h",
                  "desk/common/b.cpp:2 includes desk/testing/urteile.h",
                  "desk/testing/c.cpp:1 includes ../../tests/support/files.h (tests/support/files.h), outside the "
                  "programs' layers",
                  "platform/draw/bild.h:2 includes ../forms/form.h (platform/forms/form.h)",
              }));
}
