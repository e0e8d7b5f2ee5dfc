// The path that shows a job's preview, by the Windows rules and by the
// POSIX ones.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "anteprime/percorso_immagine.hpp"

namespace carvesta {
namespace {

// ---------------------------------------------------------------------------
// The path to preview.

struct CasoPercorso {
    const char* caso;
    std::string base;
    std::string cartella;
    std::string immagine;
    // nullopt means that there is no path to show, which is different from an empty string.
    std::optional<std::string> atteso;
};

// Sets just the two fields that vary between cases; the rest of the job keeps its defaults.
Lavoro lavoro_con(const CasoPercorso& c) {
    Lavoro l;
    l.cartella = c.cartella;
    l.immagine = c.immagine;
    return l;
}

TEST(PercorsoImmagine, RegoleWindows) {
    // Spaces around the image name are trimmed, and a blank name counts as none. An image with its
    // own drive or share replaces base and folder and keeps its slashes as written, while "/"
    // inside the folder becomes "\". An image starting with a single "\" keeps only the drive of
    // the base: "C:\Lavori" and "\foto.jpg" give "C:\foto.jpg".
    const std::vector<CasoPercorso> casi = {
        {"cartella_senza_immagine", "C:\\Lavori", "Cantiere A", "", "C:\\Lavori\\Cantiere A"},
        {"immagine_nella_cartella", "C:\\Lavori", "Cantiere A", "foto.jpg", "C:\\Lavori\\Cantiere A\\foto.jpg"},
        {"immagine_spazi_tolti", "C:\\Lavori", "Cantiere A", "  foto.jpg ", "C:\\Lavori\\Cantiere A\\foto.jpg"},
        {"immagine_solo_spazi", "C:\\Lavori", "Cantiere A", "   ", "C:\\Lavori\\Cantiere A"},
        {"immagine_su_un_disco", "C:\\Lavori", "Cantiere A", "D:\\Foto\\x.png", "D:\\Foto\\x.png"},
        {"barre_non_sostituite", "C:\\Lavori", "Cantiere A", "D:/Foto/x.png", "D:/Foto/x.png"},
        {"immagine_su_una_condivisione", "C:\\Lavori", "Cantiere A", "\\\\srv\\foto\\x.png", "\\\\srv\\foto\\x.png"},
        {"immagine_dalla_radice_del_disco", "C:\\Lavori", "Cantiere A", "\\foto.jpg", "C:\\foto.jpg"},
        {"immagine_con_un_disco_suo", "C:\\Lavori", "Cantiere A", "D:foto.jpg", "D:foto.jpg"},
        {"senza_cartella_resta_relativa", "C:\\Lavori", "", "foto.jpg", "foto.jpg"},
        {"cartella_con_barre", "C:\\Lavori", "Cantiere/A", "foto.jpg", "C:\\Lavori\\Cantiere\\A\\foto.jpg"},
        {"ne_cartella_ne_immagine", "C:\\Lavori", " ", "", std::nullopt},
    };
    for (const CasoPercorso& c : casi) {
        SCOPED_TRACE(c.caso);
        // The rule set is chosen by namespace and not by the host system, so both tests give the
        // same results on every platform.
        EXPECT_EQ(percorsi_windows::percorso_immagine(c.base, lavoro_con(c)), c.atteso);
    }
}

TEST(PercorsoImmagine, RegolePosix) {
    // Windows drives and shares have to be recognised before "\" is turned into "/". Otherwise
    // "D:\Foto\x.png" would become the relative "D:/Foto/x.png", and "\\srv\foto\x.png" would look
    // like an absolute path. An absolute POSIX image is used alone, so a Windows folder beside it
    // does no harm; with a relative image, a Windows folder or base leaves no path at all.
    const std::vector<CasoPercorso> casi = {
        {"cartella_senza_immagine", "/srv/lavori", "Cantiere A", "", "/srv/lavori/Cantiere A"},
        {"immagine_nella_cartella", "/srv/lavori", "Cantiere A", "foto.jpg", "/srv/lavori/Cantiere A/foto.jpg"},
        {"immagine_spazi_tolti", "/srv/lavori", "Cantiere A", "  foto.jpg ", "/srv/lavori/Cantiere A/foto.jpg"},
        {"immagine_assoluta", "/srv/lavori", "Cantiere A", "/media/foto/x.png", "/media/foto/x.png"},
        // Archives are shared with Windows users: "\" separates there.
        {"rovesce_nell_immagine", "/srv/lavori", "Cantiere A", "sub\\foto.jpg", "/srv/lavori/Cantiere A/sub/foto.jpg"},
        {"rovesce_nella_cartella", "/srv/lavori", "Clienti\\2026\\A", "", "/srv/lavori/Clienti/2026/A"},
        {"senza_cartella_resta_relativa", "/srv/lavori", "", "foto.jpg", "foto.jpg"},
        {"senza_cartella_rovesce", "/srv/lavori", "", "sub\\foto.jpg", "sub/foto.jpg"},
        {"ne_cartella_ne_immagine", "/srv/lavori", "", "", std::nullopt},
        // Written on Windows for a drive or a share: no preview here, not a
        // file of that name under the current folder.
        {"immagine_su_un_disco_windows", "/srv/lavori", "Cantiere A", "D:\\Foto\\x.png", std::nullopt},
        {"immagine_disco_windows_con_barre", "/srv/lavori", "Cantiere A", "D:/Foto/x.png", std::nullopt},
        {"immagine_su_una_condivisione", "/srv/lavori", "Cantiere A", "\\\\srv\\foto\\x.png", std::nullopt},
        {"immagine_windows_senza_cartella", "/srv/lavori", "", "D:\\Foto\\x.png", std::nullopt},
        {"cartella_windows_senza_immagine", "/srv/lavori", "C:\\Lavori\\A", "", std::nullopt},
        {"cartella_windows_immagine_relativa", "/srv/lavori", "C:\\Lavori\\A", "foto.jpg", std::nullopt},
        {"base_windows", "C:\\Lavori", "A", "foto.jpg", std::nullopt},
        {"cartella_windows_immagine_assoluta", "/srv/lavori", "C:\\Lavori\\A", "/media/x.png", "/media/x.png"},
    };
    for (const CasoPercorso& c : casi) {
        SCOPED_TRACE(c.caso);
        // The whole optional is compared, so a case expecting nullopt also fails if any path comes
        // back, even an empty one.
        EXPECT_EQ(percorsi_posix::percorso_immagine(c.base, lavoro_con(c)), c.atteso);
    }
}

}  // namespace
}  // namespace carvesta
