// Archive names and job folder paths under both rule sets: Windows (drives,
// shares, verbatim forms) and POSIX (with "\" of folders stored on Windows).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/percorsi.hpp"

namespace carvesta {
namespace {

namespace win = percorsi_windows;
namespace posix = percorsi_posix;

// Stands in the expected texts where the input path holds the lone byte \xE8, which is not valid
// UTF-8.
const std::string FFFD = "\uFFFD";

// Two texts and what an operation gives for them.
struct Caso {
    // In the folder tables a is the base folder and b the folder to resolve against it or to
    // shorten; for unisci they are the left and right part of the join.
    std::string a;
    std::string b;
    std::string atteso;
};

// Names the row in a failure message, since one EXPECT line serves a whole table.
std::string descrivi(const Caso& c) { return "(\"" + c.a + "\", \"" + c.b + "\")"; }

// ---------------------------------------------------------------------------
// Archive display names.

struct CasoNome {
    std::string percorso;
    std::string atteso;
};

// The name is the last component without its last extension, whatever that is: "lavori.json.bak"
// gives "lavori.json", and ".json" alone has no extension to lose. A trailing separator or "." is
// passed over. Where no name remains, as for a bare drive, a share root or "..", the result is
// "Lavori". A stem equal to "lavori" in any mix of ASCII case is also written "Lavori", but
// "lavorì" is another word and stays as it is.
TEST(NomeDaPercorso, Windows) {
    const std::vector<CasoNome> casi = {
        {"C:\\Dati\\Cantieri 2024.json", "Cantieri 2024"},
        {"C:\\Dati\\lavori.json", "Lavori"},
        {"C:\\Dati\\LAVORI.JSON", "Lavori"},
        {"C:\\Dati\\LaVoRi", "Lavori"},
        {"C:\\Dati\\archivio.2024.json", "archivio.2024"},
        {"C:\\Dati\\.json", ".json"},
        {"C:\\Dati\\archivio", "archivio"},
        {"C:\\Dati\\archivio.", "archivio"},
        {"C:\\", "Lavori"},
        {"C:", "Lavori"},
        {"", "Lavori"},
        {"C:\\Dati\\..", "Lavori"},
        {"C:\\Dati\\lavorì.json", "lavorì"},
        {"C:\\Dati\\ Ufficio .json", " Ufficio "},
        {"C:\\Dati\\lavori.json.bak", "lavori.json"},
        {"C:\\Dati\\x.json\\", "x"},
        {"C:\\Dati\\x.json\\.", "x"},
        {"C:/Dati/y.json", "y"},
        {"C:y.json", "y"},
        {"\\\\srv\\dati", "Lavori"},
        {"\\\\srv\\dati\\", "Lavori"},
        {"\\\\srv\\dati\\z.json", "z"},
        {"\\\\?\\C:\\Dati\\v.json", "v"},
        // Only "\" separates in a verbatim path.
        {"\\\\?\\C:\\Dati/v.json", "Dati/v"},
        {"C:\\Dati\\caff\xE8.json", "caff" + FFFD},
    };
    for (const auto& c : casi) EXPECT_EQ(win::nome_da_percorso(c.percorso), c.atteso) << c.percorso;
}

// The same naming rules as under Windows, except that "\" is an ordinary character here, so
// "a\b.json" is one file name and keeps its backslash.
TEST(NomeDaPercorso, Posix) {
    const std::vector<CasoNome> casi = {
        {"/home/anna/Cantieri 2024.json", "Cantieri 2024"},
        {"/home/anna/lavori.json", "Lavori"},
        {"/home/anna/LAVORI.json", "Lavori"},
        {"/home/anna/archivio.2024.json", "archivio.2024"},
        {"/home/anna/.json", ".json"},
        {"/home/anna/x.json/", "x"},
        {"/home/anna/x.json/.", "x"},
        {"/home/anna/..", "Lavori"},
        {"/", "Lavori"},
        {"", "Lavori"},
        {"lavorì.json", "lavorì"},
        {"/dati/ Ufficio .json", " Ufficio "},
        // A local name may hold "\".
        {"/dati/a\\b.json", "a\\b"},
        {"/dati/caff\xE8.json", "caff" + FFFD},
    };
    for (const auto& c : casi) EXPECT_EQ(posix::nome_da_percorso(c.percorso), c.atteso) << c.percorso;
}

struct CasoArchivioCorrente {
    const char* caso;
    // The order matters: when several entries carry the same path, the first one decides.
    std::vector<VoceArchivio> archivi;
    std::string file_dati;
    std::string atteso;
};

// The entry is found by comparing its path with file_dati byte for byte, so "/dati//x.json" does
// not match "/dati/x.json" and the name then comes from the file, "x". The search ends at the
// first match even if that entry has a blank name: the result is again "x", not the name of a
// later entry with the same path. Spaces only decide whether a name is blank; "  Ufficio " is
// returned with them.
TEST(NomeArchivioCorrente, PrimaVoceUgualePerByte) {
    const std::vector<CasoArchivioCorrente> casi = {
        {"nome_di_soli_spazi", {{"   ", "/dati/Cantieri.json", ""}}, "/dati/Cantieri.json", "Cantieri"},
        {"nome_con_spazi_resta", {{"  Ufficio ", "/dati/x.json", ""}}, "/dati/x.json", "  Ufficio "},
        {"percorso_scritto_diversamente",
         {{"Ufficio", "/dati/x.json", ""}}, "/dati//x.json", "x"},
        {"maiuscole_contano", {{"Ufficio", "/dati/X.json", ""}}, "/dati/x.json", "x"},
        {"prima_vuota_le_altre_ignorate",
         {{"", "/dati/x.json", ""}, {"Secondo", "/dati/x.json", ""}}, "/dati/x.json", "x"},
        {"prima_con_nome_vince",
         {{"Primo", "/dati/x.json", ""}, {"Secondo", "/dati/x.json", ""}}, "/dati/x.json", "Primo"},
        {"altre_voci_non_contano",
         {{"Altro", "/dati/y.json", ""}, {"Giusto", "/dati/x.json", ""}}, "/dati/x.json", "Giusto"},
        {"nessuna_voce", {}, "/dati/lavori.json", "Lavori"},
    };
    for (const auto& c : casi) {
        // A fresh object for each row, so nothing carries over from the row before.
        Impostazioni impostazioni;
        impostazioni.archivi = c.archivi;
        impostazioni.file_dati = c.file_dati;
        EXPECT_EQ(nome_archivio_corrente(impostazioni), c.atteso) << c.caso;
    }
}

// ---------------------------------------------------------------------------
// Windows rules.

TEST(Windows, Assoluto) {
    // A path is absolute only if it depends on neither the current drive nor the current folder.
    // "C:" and "C:Dati" depend on the drive's current folder and "\Dati" on the current drive, so
    // all three are refused. A share needs both server and share name, which "\\srv\" lacks. After
    // "\\?\" or "\\.\" a device name such as "COM1" is enough.
    const std::vector<std::pair<std::string, bool>> casi = {
        {"C:\\Dati", true},       {"C:/Dati", true},          {"c:\\", true},
        {"C:", false},            {"C:Dati", false},          {"\\Dati", false},
        {"/Dati", false},         {"Dati", false},            {"", false},
        {"1:\\Dati", false},      {"\\\\srv\\dati", true},    {"//srv/dati", true},
        {"\\\\srv\\dati\\x", true}, {"\\\\srv", false},       {"\\\\srv\\", false},
        {"\\\\", false},          {"\\\\?\\C:\\x", true},     {"\\\\?\\C:", true},
        {"\\\\?\\UNC\\srv\\dati", true}, {"\\\\?\\pipe", true}, {"\\\\.\\COM1", true},
        {"//./COM1", true},
    };
    for (const auto& [percorso, atteso] : casi) EXPECT_EQ(win::assoluto(percorso), atteso) << percorso;
}

// Both texts are trimmed of Unicode spaces first. An absolute folder replaces the base, a rooted
// one keeps only the drive or share of the base ("\Altro" on "C:\Lavori" gives "C:\Altro"), and a
// relative one is appended. Separators come out as "\", and an empty folder leaves the base with a
// closing separator unless the base is a bare drive or empty.
TEST(Windows, CartellaLavoro) {
    // ".." is kept for ordinary paths but resolved on a verbatim base, because Windows does not
    // interpret "." and ".." after "\\?\". The climb stops at the root: from "\\?\C:\Lavori",
    // "..\..\x" removes Lavori, finds nothing more to remove and gives "\\?\C:\x". "C:" with "A"
    // gives "C:A", since an added separator would turn a folder relative to the drive's current
    // one into a folder at the root.
    const std::vector<Caso> casi = {
        {"C:\\Lavori", "Cantiere A", "C:\\Lavori\\Cantiere A"},
        {"C:\\Lavori", " Cantiere/A ", "C:\\Lavori\\Cantiere\\A"},
        {"C:\\Lavori", "\u00A0Cantiere\u3000", "C:\\Lavori\\Cantiere"},
        {"C:\\Lavori", "D:\\Altro", "D:\\Altro"},
        {"C:\\Lavori", "D:/Altro", "D:\\Altro"},
        {"C:\\Lavori", "\\\\srv\\dati\\x", "\\\\srv\\dati\\x"},
        {"C:\\Lavori", "//srv/dati/x", "\\\\srv\\dati\\x"},
        {"C:\\Lavori", "\\Altro", "C:\\Altro"},
        {"C:\\Lavori", "/Altro", "C:\\Altro"},
        {"C:\\Lavori", "D:Altro", "D:Altro"},
        {"C:\\Lavori", "C:", "C:"},
        {"C:\\Lavori", "..\\Altro", "C:\\Lavori\\..\\Altro"},
        {"C:\\Lavori", "", "C:\\Lavori\\"},
        {"C:\\Lavori", "   ", "C:\\Lavori\\"},
        {"C:\\Lavori\\", "A", "C:\\Lavori\\A"},
        {"C:/Lavori/", "A", "C:\\Lavori\\A"},
        {" C:\\Lavori ", "A", "C:\\Lavori\\A"},
        {"C:", "A", "C:A"},
        {"C:", "", "C:"},
        {"", "Cantiere A", "Cantiere A"},
        {"\u00A0 ", "x/y", "x\\y"},
        {"", "", ""},
        {"Lavori", "A", "Lavori\\A"},
        // Not a share, yet two separators: taken as written.
        {"C:\\Lavori", "\\\\srv", "\\\\srv"},
        {"C:\\Lavori", "\\\\", "\\\\"},
        {"\\\\srv\\dati", "A", "\\\\srv\\dati\\A"},
        {"\\\\srv\\dati", "\\Altro", "\\\\srv\\dati\\Altro"},
        {"\\\\srv\\dati\\", "A", "\\\\srv\\dati\\A"},
        // Verbatim forms: the system takes them literally.
        {"C:\\Lavori", "\\\\?\\D:\\x", "\\\\?\\D:\\x"},
        {"C:\\Lavori", "//?/D:/x", "\\\\?\\D:\\x"},
        {"\\\\?\\C:\\Lavori", "a\\..\\b\\.\\c", "\\\\?\\C:\\Lavori\\b\\c"},
        {"\\\\?\\C:\\Lavori", "..\\..\\x", "\\\\?\\C:\\x"},
        {"\\\\?\\C:\\Lavori", "\\Altro", "\\\\?\\C:\\Altro"},
        {"\\\\?\\C:\\Lavori", "", "\\\\?\\C:\\Lavori\\"},
        {"\\\\?\\C:", "x", "\\\\?\\C:\\x"},
        {"\\\\?\\UNC\\srv\\dati", "x/y", "\\\\?\\UNC\\srv\\dati\\x\\y"},
    };
    for (const auto& c : casi) EXPECT_EQ(win::cartella_lavoro(c.a, c.b), c.atteso) << descrivi(c);
}

// The chosen folder is shortened only when it lies strictly below the base; otherwise it comes
// back in full, as the base itself does. The match goes by whole components, so "C:\Lavori2\x" is
// not below "C:\Lavori". The drive letter matches in either case, but other names, the server of a
// share included, must agree in case. A blank base shortens nothing.
TEST(Windows, PercorsoRelativo) {
    // The shortened part loses empty and "." components at its ends and keeps its own separators
    // and "..": "C:/Lavori/Cantiere A/B/" gives "Cantiere A/B". Invalid UTF-8 is replaced even
    // when the path is returned in full.
    const std::vector<Caso> casi = {
        {"C:\\Lavori", "C:\\Lavori\\Cantiere A", "Cantiere A"},
        {"C:\\Lavori", "c:\\Lavori\\Cantiere A", "Cantiere A"},
        {"c:\\Lavori", "C:\\Lavori\\Cantiere A", "Cantiere A"},
        {"C:\\Lavori", "C:\\lavori\\Cantiere A", "C:\\lavori\\Cantiere A"},
        {"C:\\Lavori", "C:\\Lavori2\\x", "C:\\Lavori2\\x"},
        {"C:\\Lavori", "C:\\Lavori", "C:\\Lavori"},
        {"C:\\Lavori", "C:\\Lavori\\", "C:\\Lavori\\"},
        {"C:\\Lavori", "C:\\Lavori\\.", "C:\\Lavori\\."},
        {"C:\\Lavori", "C:\\Lavori\\Cantiere A\\", "Cantiere A"},
        {"C:\\Lavori", "C:/Lavori/Cantiere A/B/", "Cantiere A/B"},
        {"C:\\Lavori", "C:\\Lavori\\\\.\\Cantiere A\\.\\", "Cantiere A"},
        {"C:\\Lavori", "C:\\Lavori\\.\\x\\..\\y", "x\\..\\y"},
        {"C:\\Lavori", "D:\\Lavori\\x", "D:\\Lavori\\x"},
        {"C:\\Lavori", "\\Lavori\\x", "\\Lavori\\x"},
        {"C:\\Lavori", "\\\\?\\C:\\Lavori\\x", "\\\\?\\C:\\Lavori\\x"},
        {"C:\\Lavori\\", "C:\\Lavori\\x", "x"},
        {"C:/Lavori", "C:\\Lavori\\x", "x"},
        {" C:\\Lavori\u00A0", "C:\\Lavori\\x", "x"},
        {"", "C:\\Lavori\\x", "C:\\Lavori\\x"},
        {"  ", "C:\\Lavori\\x", "C:\\Lavori\\x"},
        {"\\\\srv\\dati", "\\\\srv\\dati\\x", "x"},
        {"\\\\srv\\dati", "//srv/dati/x", "x"},
        {"\\\\srv\\dati", "\\\\SRV\\dati\\x", "\\\\SRV\\dati\\x"},
        // The root stays, or the stored folder would be "C:x" on the
        // drive's current folder instead of "C:\x".
        {"C:", "C:\\x", "\\x"},
        {"C:\\Lavori", "C:\\Lavori\\caff\xE8", "caff" + FFFD},
        {"C:\\Altro", "C:\\Lavori\\caff\xE8", "C:\\Lavori\\caff" + FFFD},
    };
    for (const auto& c : casi) EXPECT_EQ(win::percorso_relativo(c.a, c.b), c.atteso) << descrivi(c);
}

// A plain join, without trimming or rewriting separators: "C:\Dati/" and "x" give "C:\Dati/x". A
// separator is added only where the left part needs one, so not after "C:". A rooted right part
// keeps the drive or share of the left, and a right part with another drive replaces the left
// altogether.
TEST(Windows, Unisci) {
    const std::vector<Caso> casi = {
        {"C:\\Dati", "x", "C:\\Dati\\x"},
        {"C:\\Dati/", "x", "C:\\Dati/x"},
        {"C:", "x", "C:x"},
        {"C:\\", "x", "C:\\x"},
        {"", "x", "x"},
        {"C:\\Dati", "", "C:\\Dati\\"},
        {"C:\\Dati", "\\x", "C:\\x"},
        {"\\\\srv\\dati\\a", "\\x", "\\\\srv\\dati\\x"},
        {"C:\\Dati", "E:\\x", "E:\\x"},
        {"C:\\Dati", "E:x", "E:x"},
        {"Dati", "\\x", "\\x"},
    };
    for (const auto& c : casi) EXPECT_EQ(win::unisci(c.a, c.b), c.atteso) << descrivi(c);
}

// A trailing separator does not count as an empty last name. For ".." the name is empty but the
// parent is still "C:\Dati", while a bare root, drive or share gives two empty texts. The parent
// of an entry directly under a root keeps the closing separator: without it "C:\" would become
// "C:", which means the drive's current folder.
TEST(Windows, NomeFileEGenitore) {
    struct C {
        std::string percorso, nome, genitore;
    };
    const std::vector<C> casi = {
        {"C:\\Dati\\x.json", "x.json", "C:\\Dati"},
        {"C:\\x.json", "x.json", "C:\\"},
        {"C:/Dati/x.json/", "x.json", "C:/Dati"},
        {"C:\\", "", ""},
        {"C:", "", ""},
        {"x.json", "x.json", ""},
        {"C:\\Dati\\..", "", "C:\\Dati"},
        {"\\\\srv\\dati\\x", "x", "\\\\srv\\dati\\"},
        {"\\\\srv\\dati", "", ""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(win::nome_file(c.percorso), c.nome) << c.percorso;
        EXPECT_EQ(win::genitore(c.percorso), c.genitore) << c.percorso;
    }
}

// Whether two paths are the same, and the cache key agrees with it.
struct CasoStesso {
    std::string a;
    std::string b;
    // The expected answer both for the direct comparison and for the equality of the two keys.
    bool uguali;
};

// The comparison works on the text alone. Separator style, repeated or trailing separators, inner
// "." components and the case of the drive letter make no difference; the case of other names
// does. ".." is not resolved, so "C:\Dati\..\x" differs from "C:\x", and a leading "." counts, so
// ".\a" differs from "a". A verbatim path differs from its ordinary spelling.
TEST(Windows, StessoPercorsoEChiave) {
    const std::vector<CasoStesso> casi = {
        {"C:\\Dati\\x", "C:/Dati/x/", true},
        {"c:\\Dati", "C:\\Dati", true},
        {"C:\\dati", "C:\\Dati", false},
        {"C:\\Dati\\.\\x", "C:\\Dati\\x", true},
        {"C:\\\\Dati\\\\x", "C:\\Dati\\x", true},
        {"C:\\Dati\\..\\x", "C:\\x", false},
        {"C:Dati", "C:\\Dati", false},
        {"\\\\srv\\dati", "\\\\srv\\dati\\", true},
        {"\\\\srv\\dati", "//srv/dati", true},
        {"\\\\srv\\dati", "\\\\SRV\\dati", false},
        {"\\\\?\\C:\\x", "C:\\x", false},
        {"\\\\?\\C:\\x", "\\\\?\\c:\\x", true},
        {".\\a", "a", false},
        {"a\\.\\b", "a\\b", true},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(win::stesso_percorso(c.a, c.b), c.uguali) << c.a << " | " << c.b;
        // Checked in both directions: different keys for one folder would store it twice in a
        // cache, and equal keys for two folders would mix their entries.
        EXPECT_EQ(win::chiave_percorso(c.a) == win::chiave_percorso(c.b), c.uguali)
            << win::chiave_percorso(c.a) << " | " << win::chiave_percorso(c.b);
    }
}

// ---------------------------------------------------------------------------
// POSIX rules.

TEST(Posix, AssolutoWindowsRiconosciuto) {
    // Tells whether a stored folder belongs to a Windows drive or share and so cannot be resolved
    // locally. Spaces around it are ignored. The test is looser than win::assoluto: two leading
    // backslashes are enough even with no server after them, whereas "///x", with three slashes,
    // is a local path.
    const std::vector<std::pair<std::string, bool>> casi = {
        {"C:\\Dati", true},   {"c:/Dati", true},     {" C:\\Dati ", true},   {"C:\\", true},
        {"C:", false},        {"C:Dati", false},     {"\\\\srv\\dati", true}, {"//srv/dati", true},
        {"\\\\", true},       {"\\\\?\\C:\\x", true}, {"///x", false},        {"/x", false},
        {"\\x", false},       {"x", false},          {"", false},
    };
    for (const auto& [percorso, atteso] : casi)
        EXPECT_EQ(posix::assoluto_windows(percorso), atteso) << percorso;
}

// A relative folder has its "\" turned into "/", so one stored on Windows opens the same
// subfolders here. A folder that is absolute on this system is left alone, because "\" may be part
// of a real name in it. Windows folders come back trimmed but otherwise untouched, even with an
// empty base.
TEST(Posix, CartellaLavoro) {
    const std::vector<Caso> casi = {
        {"/srv/lavori", "Cantiere A", "/srv/lavori/Cantiere A"},
        {"/srv/lavori", " Cantiere\\A ", "/srv/lavori/Cantiere/A"},
        {"/srv/lavori", "Cantiere/A", "/srv/lavori/Cantiere/A"},
        {"/srv/lavori", "\u00A0Cantiere\u00A0", "/srv/lavori/Cantiere"},
        {"/srv/lavori", "/mnt/altro", "/mnt/altro"},
        // A local absolute folder keeps its names, "\" included.
        {"/srv/lavori", "/mnt/a\\b", "/mnt/a\\b"},
        // Folders of a Windows drive or share: foreign, returned as stored.
        {"/srv/lavori", "C:\\Altro", "C:\\Altro"},
        {"/srv/lavori", "c:/Altro", "c:/Altro"},
        {"/srv/lavori", "\\\\srv\\dati\\x", "\\\\srv\\dati\\x"},
        {"/srv/lavori", " \\\\srv\\dati\\x ", "\\\\srv\\dati\\x"},
        {"/srv/lavori", "//srv/dati/x", "//srv/dati/x"},
        {"/srv/lavori", "\\\\?\\C:\\x", "\\\\?\\C:\\x"},
        {"", "\\\\srv\\dati", "\\\\srv\\dati"},
        // A root without a drive keeps no part of the base, as on Windows.
        {"/srv/lavori", "\\Altro", "/Altro"},
        {"/srv/lavori", "", "/srv/lavori/"},
        {"/srv/lavori/", "A", "/srv/lavori/A"},
        {" /srv/lavori\u3000", "A", "/srv/lavori/A"},
        {"", "Cantiere\\A", "Cantiere/A"},
        {"  ", "A", "A"},
        {"lavori", "A\\B", "lavori/A/B"},
    };
    for (const auto& c : casi) {
        // Kept in a variable because it is checked twice, against the expected text and against
        // the rule for shares below.
        const std::string risultato = posix::cartella_lavoro(c.a, c.b);
        EXPECT_EQ(risultato, c.atteso) << descrivi(c);
        // A share never becomes a local path.
        if (posix::assoluto_windows(c.b)) {
            // This holds apart from the expected text: if "//srv/dati/x" lost one of its leading
            // slashes, it would name a folder on the local disk.
            EXPECT_TRUE(posix::assoluto_windows(risultato)) << risultato;
        }
    }
}

// As under Windows, only a folder strictly below the base is shortened, by whole components. Here
// case counts throughout and "\" belongs to the name, so "/srv/lavori/a\b" gives "a\b". The base
// "/" already ends in its separator and gives "x" for "/x". A Windows base matches no local
// folder, so the path is returned in full.
TEST(Posix, PercorsoRelativo) {
    const std::vector<Caso> casi = {
        {"/srv/lavori", "/srv/lavori/Cantiere A", "Cantiere A"},
        {"/srv/lavori", "/srv/Lavori/x", "/srv/Lavori/x"},
        {"/srv/lavori", "/srv/lavori2/x", "/srv/lavori2/x"},
        {"/srv/lavori", "/srv/lavori", "/srv/lavori"},
        {"/srv/lavori", "/srv/lavori/", "/srv/lavori/"},
        {"/srv/lavori", "/srv/lavori/a/b/", "a/b"},
        {"/srv/lavori", "/srv/lavori//./a/./", "a"},
        {"/srv/lavori", "/srv/lavori/a\\b", "a\\b"},
        {"/srv/lavori", "/srv/lavori/caff\xE8", "caff" + FFFD},
        {"/srv/lavori/", "/srv/lavori/x", "x"},
        {" /srv/lavori ", "/srv/lavori/x", "x"},
        {"/", "/x", "x"},
        {"", "/srv/lavori/x", "/srv/lavori/x"},
        {"\u00A0", "/srv/lavori/x", "/srv/lavori/x"},
        {"C:\\Lavori", "/srv/lavori/x", "/srv/lavori/x"},
    };
    for (const auto& c : casi) EXPECT_EQ(posix::percorso_relativo(c.a, c.b), c.atteso) << descrivi(c);
}

// "a\b" is a single name with no parent, since only "/" separates here. "/b.json" has the parent
// "/", while the root itself has neither name nor parent.
TEST(Posix, NomeFileEGenitore) {
    struct C {
        std::string percorso, nome, genitore;
    };
    const std::vector<C> casi = {
        {"/a/b.json", "b.json", "/a"}, {"/b.json", "b.json", "/"}, {"/a/b/", "b", "/a"},
        {"/", "", ""},                 {"b.json", "b.json", ""},  {"", "", ""},
        {"/a/..", "", "/a"},           {"a\\b", "a\\b", ""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(posix::nome_file(c.percorso), c.nome) << c.percorso;
        EXPECT_EQ(posix::genitore(c.percorso), c.genitore) << c.percorso;
    }
}

// Unlike nome_file, the comparison takes "\" as a separator, so a folder written with Windows
// separators equals its local spelling. Case always counts, ".." is not resolved and a leading "."
// makes a difference.
TEST(Posix, StessoPercorsoEChiave) {
    const std::vector<CasoStesso> casi = {
        {"/a/b", "/a/b/", true},    {"/a\\b", "/a/b", true},  {"/a/B", "/a/b", false},
        {"a//b", "a/./b", true},    {"/a/../b", "/b", false}, {"./a", "a", false},
        {"/a", "a", false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(posix::stesso_percorso(c.a, c.b), c.uguali) << c.a << " | " << c.b;
        EXPECT_EQ(posix::chiave_percorso(c.a) == posix::chiave_percorso(c.b), c.uguali)
            << posix::chiave_percorso(c.a) << " | " << posix::chiave_percorso(c.b);
    }
}

// ---------------------------------------------------------------------------
// A stored relative folder resolves back to the folder that was chosen.

TEST(AndataERitorno, RelativoPoiRisolto) {
    // Each pair is a base folder and the folder chosen under it or elsewhere. "C:" with "C:\x"
    // covers a base without a root: the stored text is "\x", which resolves to "C:\x" again, while
    // a stored "x" would give "C:x".
    const std::vector<std::pair<std::string, std::string>> windows = {
        {"C:\\Lavori", "C:\\Lavori\\Cantiere A"},     {"C:\\Lavori", "c:\\Lavori\\A\\B\\"},
        {"C:\\Lavori\\", "C:/Lavori/A/B"},            {"C:", "C:\\x"},
        {"\\\\srv\\dati", "\\\\srv\\dati\\A"},        {"C:\\Lavori", "D:\\Altro"},
        {"C:\\Lavori", "\\\\srv\\dati\\A"},           {"C:\\Lavori", "C:\\Lavori"},
    };
    for (const auto& [base, scelto] : windows) {
        const std::string salvato = win::percorso_relativo(base, scelto);
        // The paths are compared with stesso_percorso and not as text, because shortening drops
        // details. "c:\Lavori\A\B\" is stored as "A\B" and comes back as "C:\Lavori\A\B", with
        // another drive letter case and no final separator, yet it is the same folder.
        EXPECT_TRUE(win::stesso_percorso(win::cartella_lavoro(base, salvato), scelto))
            << base << " | " << scelto << " -> " << salvato;
    }
    const std::vector<std::pair<std::string, std::string>> posix_casi = {
        {"/srv/lavori", "/srv/lavori/Cantiere A"}, {"/srv/lavori/", "/srv/lavori/A/B/"},
        {"/", "/x"},                               {"/srv/lavori", "/mnt/altro"},
        {"/srv/lavori", "/srv/lavori"},
    };
    // "/mnt/altro" and the base itself are stored in full, and cartella_lavoro must then ignore
    // the base and return them unchanged.
    for (const auto& [base, scelto] : posix_casi) {
        const std::string salvato = posix::percorso_relativo(base, scelto);
        EXPECT_TRUE(posix::stesso_percorso(posix::cartella_lavoro(base, salvato), scelto))
            << base << " | " << scelto << " -> " << salvato;
    }
}

// The calls without a namespace prefix must follow the rules of the system the test is built for,
// so each branch expects the results of one rule set.
TEST(Nativo, RegoleDiQuestoSistema) {
#ifdef _WIN32
    EXPECT_EQ(cartella_lavoro("C:\\Lavori", "A/B"), "C:\\Lavori\\A\\B");
#else
    // The backslash becomes "/" only under the POSIX rules; the share on the next line must keep
    // its backslashes.
    EXPECT_EQ(cartella_lavoro("/srv/lavori", "A\\B"), "/srv/lavori/A/B");
    EXPECT_EQ(cartella_lavoro("/srv/lavori", "\\\\srv\\dati"), "\\\\srv\\dati");
    EXPECT_EQ(percorso_relativo("/srv/lavori", "/srv/lavori/A"), "A");
    EXPECT_EQ(nome_da_percorso("/dati/Cantieri.json"), "Cantieri");
#endif
}

}  // namespace
}  // namespace carvesta
