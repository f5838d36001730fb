#pragma once

// Where a word may be broken with a hyphen, by the system's hyphenation patterns (libhyphen with
// a dictionary of the hyphen-* packages). The dictionary is looked for when first needed; without
// it no word has a hyphenation point, and texts break between words only. Safe to use from any
// thread.
//
// libhyphen takes seconds to read the German patterns, while the programs hyphenate a few words
// (type names, headings). The points of the words hyphenated can therefore be kept in a file
// (keepGermanPointsIn): a later run answers those words from it and reads the patterns only for a
// word not seen yet. The file is tied to the dictionary (its name and a checksum of its contents)
// and to the libraries that read and spell it, so a word is never answered otherwise than the
// patterns would; a file that is damaged, made for another dictionary or not such a file at all is
// not used.
// Which words a run will hyphenate depends on the width it draws them at, so a program hands over
// all the words of its own texts (keepAlso): whenever the patterns are read, their points are kept
// in the same go, and only a word a person typed makes a later run read the patterns.

#include <QString>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace chart {

class Hyphenation {
public:
    // The German patterns installed at /usr/share/hyphen/hyph_de_DE.dic, read when a word needs
    // them. preloadGerman() starts reading them in the background (e.g. at the program's start)
    // unless the points kept in the file keepGermanPointsIn named are there to answer from.
    static const Hyphenation& german();
    static void preloadGerman();
    // The file in which german() keeps the points of the words it hyphenates (the folder is made
    // when first written); read now. Called before the first use of german().
    static void keepGermanPointsIn(const std::string& keptFile);
    // Called on the thread that is about to read the patterns for a word, or to wait for the
    // reading in the background, before it does (to show the person that the program works);
    // never where the points are known. Set once at the program's start.
    static void setWaitHook(std::function<void()> hook);

    // The patterns of that dictionary file, read now; a file that is missing or unreadable gives none.
    explicit Hyphenation(const std::string& dictionaryPath);
    // The same, the patterns read only when a word not kept in `keptFile` needs them.
    Hyphenation(const std::string& dictionaryPath, const std::string& keptFile);
    // Waits for a reading in the background.
    ~Hyphenation();
    Hyphenation(const Hyphenation&) = delete;
    Hyphenation& operator=(const Hyphenation&) = delete;

    // The words the program may hyphenate besides those it has asked for (the words of its own
    // texts), for an object that keeps its points in a file: their points are found whenever the
    // patterns are read, and kept with the others in the same go. Where one of them is not kept
    // yet, the patterns are read in the background now (found and kept at once where they are
    // read already). Nothing without a kept file or a dictionary.
    void keepAlso(const std::vector<QString>& words) const;

    // Whether the dictionary gives points (its patterns are read to know, unless kept points say so).
    bool available() const;
    // The positions i (1 .. size-1, counted in QChars) at which `word` may be broken as
    // word.left(i) + "-" / word.mid(i), in increasing order. Letters only are hyphenated: a word
    // with digits or signs is split into its runs of letters, each of at least two letters on
    // either side of a break; a word whose letters the dictionary cannot spell has no points. A
    // word without four letters in a row has none and needs no patterns.
    std::vector<int> points(const QString& word) const;
    // Whether this object read the patterns or began to: for an answer, or in the background.
    bool patternsRead() const;

    struct Dict;  // the patterns as libhyphen read them
    struct Read;  // the patterns read in the background, with the points found with them

private:
    struct Kept;
    // The patterns, read now unless they are read already (or being read in the background).
    const Dict* dict() const;
    // Starts reading the patterns in the background, once; m_mutex held.
    void readInBackground() const;

    std::string m_path;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Dict> m_dict;  // once read
    mutable std::map<QString, std::vector<int>> m_points;
    std::unique_ptr<Kept> m_kept;                                 // nullptr: nothing kept in a file
    mutable std::shared_future<std::shared_ptr<Read>> m_reading;  // valid once begun; uses m_kept, declared after it
};

}  // namespace chart
