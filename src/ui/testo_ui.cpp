// The text layer: the font atlas at the program's sizes, layout glyph by
// glyph with letter spacing, wrapping and truncation, and its drawing.

#include "ui/testo_ui.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>
// Declarations only: the implementation is the shared libstb that ImGui's
// own atlas builder uses too.
#include <stb/stb_truetype.h>

#include "model/testo.hpp"
#include "ui/glifi.hpp"
#include "risorse_incorporate.hpp"

namespace carvesta::ui {

namespace {

// Below U+FFFF and outside the private-use block, so this value is its own ImGui code and can be
// measured without translating it first.
constexpr ImWchar PUNTINI = 0x2026;  // …

// Halves go up, for negative values too: 2.5 gives 3 and -0.5 gives 0.
float arrotonda(float v) { return std::floor(v + 0.5f); }

// One embedded font file, opened once for the whole run.
struct Fonte {
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must stay in place
    // as long as `info` is used.
    risorse::Risorsa dati{nullptr, 0};
    stbtt_fontinfo info{};
    // Stays false when the bytes are missing or cannot be parsed; the loops over the sources skip
    // such a font, so the next one takes its place.
    bool valida = false;
    // ImGui sizes a font by its row (ascent − descent); the program by its
    // em. A font's row per em.
    float riga_per_em = 1.0f;

    explicit Fonte(risorse::Risorsa r) : dati(r) {
        if (!dati.dati || dati.dimensione == 0) return;
        const int inizio = stbtt_GetFontOffsetForIndex(dati.dati, 0);
        if (inizio < 0 || !stbtt_InitFont(&info, dati.dati, inizio)) return;
        // Both scales are pixels per font unit, one for a row of 1 pixel and one for an em of 1
        // pixel, so their quotient is row height over em. With an em of 2000 units and a row of
        // 2340 it is 1.17, and a 14-pixel em is asked of ImGui as 16.38.
        const float per_riga = stbtt_ScaleForPixelHeight(&info, 1.0f);
        const float per_em = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        // Written as negations so that a NaN is refused as well as zero and negative scales.
        if (!(per_riga > 0.0f) || !(per_em > 0.0f)) return;
        riga_per_em = per_em / per_riga;
        valida = true;
    }
};

struct Fonti {
    Fonte karla{risorse::karla_regolare()};
    Fonte karla_grassetto{risorse::karla_grassetto()};
    Fonte dejavu{risorse::dejavu_sans()};
    Fonte symbola{risorse::symbola()};
};

// Opened at the first call and kept until the program ends. The atlas holds pointers to the font
// bytes and the reserved glyphs hold pointers to `info`, so these objects must not move or be
// rebuilt.
const Fonti& fonti() {
    static const Fonti f;
    return f;
}

// The atlas as last built, for one ImGui context.
struct StatoAtlante {
    ImGuiContext* contesto = nullptr;
    ImFontAtlas* atlante = nullptr;
    float scala = 1.0f;
    // The value of `generazione()` at the last build; a different value now means that the atlas
    // lacks something.
    std::uint64_t generazione = 0;
    std::vector<ImWchar> intervalli;  // the ranges the atlas was built with (ImGui keeps the pointer)
    std::vector<ImFont*> regolare;    // one per DIMENSIONI_REGOLARE
    std::vector<ImFont*> grassetto;   // one per DIMENSIONI_GRASSETTO
};

StatoAtlante& stato() {
    static StatoAtlante s;
    return s;
}

// The stored fonts belong to one context and one atlas. Checking both against the current ones
// keeps callers from using font pointers of another context.
bool costruito() {
    const StatoAtlante& s = stato();
    ImGuiContext* contesto = ImGui::GetCurrentContext();
    return contesto && s.contesto == contesto && s.atlante == ImGui::GetIO().Fonts;
}

// Runs when a context shuts down. Without it the state would keep pointers to freed fonts, and a
// later context created at the same address would pass for one already built. The state of another
// context is left alone.
void dimentica(ImGuiContext* contesto, ImGuiContextHook*) {
    if (stato().contesto == contesto) stato() = StatoAtlante{};
}

// A stand-in whose glyph is drawn into the atlas once it is packed.
struct GlifoDaDisegnare {
    // Index of the reserved rectangle, not its position, which is known only after packing.
    int rettangolo;
    ImFont* font;
    ImWchar codice;
    const stbtt_fontinfo* info;
    int glifo;
    float scala;
};

// Makes one ImGui font out of up to three sources. The order is the priority: when merging, ImGui
// keeps a glyph it already has, so DejaVu and Symbola only fill what the main font lacks.
ImFont* aggiungi_font(ImFontAtlas& atlante, const Fonte& principale, float em_px, const ImWchar* intervalli,
                      const char* nome) {
    const Fonti& f = fonti();
    ImFontConfig base;
    // The bytes are part of the program, so the atlas must not free them.
    base.FontDataOwnedByAtlas = false;
    // Glyphs are drawn at whole pixels: sub-pixel copies would only blur them.
    base.OversampleH = 1;
    base.OversampleV = 1;
    base.PixelSnapH = false;
    base.GlyphRanges = intervalli;
    std::snprintf(base.Name, sizeof(base.Name), "%s", nome);

    ImFont* font = nullptr;
    bool primo = true;
    for (const Fonte* fonte : {&principale, &f.dejavu, &f.symbola}) {
        if (!fonte->valida) continue;
        ImFontConfig cfg = base;
        cfg.FontData = const_cast<unsigned char*>(fonte->dati.dati);
        cfg.FontDataSize = static_cast<int>(fonte->dati.dimensione);
        cfg.SizePixels = em_px * fonte->riga_per_em;
        // The first readable source opens the font and the later ones merge into it. If the main
        // font is unreadable, DejaVu opens it instead, since merging needs a font to merge into.
        cfg.MergeMode = !primo;
        ImFont* aggiunto = atlante.AddFont(&cfg);
        if (primo) font = aggiunto;
        primo = false;
    }
    if (!font) {
        // No font of our own could be read: ImGui's own, at about the size.
        ImFontConfig cfg = base;
        cfg.SizePixels = std::max(1.0f, em_px);
        cfg.GlyphRanges = nullptr;
        font = atlante.AddFontDefault(&cfg);
    }
    return font;
}

// Reserves in the atlas a glyph of its own for each stand-in, taken from
// the first of the font's sources that has the original character.
void prenota_sostituti(ImFontAtlas& atlante, ImFont* font, const Fonte& principale, float em_px,
                       std::vector<GlifoDaDisegnare>& da_disegnare) {
    const Fonti& f = fonti();
    for (const Sostituto& s : sostituti()) {
        for (const Fonte* fonte : {&principale, &f.dejavu, &f.symbola}) {
            if (!fonte->valida) continue;
            const int glifo = stbtt_FindGlyphIndex(&fonte->info, static_cast<int>(s.originale));
            // Glyph 0 is the font's "missing" glyph, so the next source is tried. A character that
            // no source has gets no rectangle and shows as ImGui's fallback glyph.
            if (glifo == 0) continue;
            const float scala = stbtt_ScaleForMappingEmToPixels(&fonte->info, em_px);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&fonte->info, glifo, scala, scala, &x0, &y0, &x1, &y1);
            int avanzamento = 0, sinistra = 0;
            stbtt_GetGlyphHMetrics(&fonte->info, glifo, &avanzamento, &sinistra);
            const int l = std::max(0, x1 - x0), a = std::max(0, y1 - y0);
            // The offset is from the baseline for now; the row's top is known
            // once the atlas is built.
            const int r = atlante.AddCustomRectFontGlyph(font, s.codice, l, a, avanzamento * scala,
                                                         ImVec2(static_cast<float>(x0), static_cast<float>(y0)));
            da_disegnare.push_back({r, font, s.codice, &fonte->info, glifo, scala});
            break;
        }
    }
}

// Needs a built atlas, where the rectangles have their places. It writes straight into the atlas's
// own alpha pixels, so it must run before they are uploaded as a texture.
void disegna_sostituti(ImFontAtlas& atlante, const std::vector<GlifoDaDisegnare>& da_disegnare) {
    unsigned char* pixel = nullptr;
    int larghezza = 0, altezza = 0;
    atlante.GetTexDataAsAlpha8(&pixel, &larghezza, &altezza);
    for (const GlifoDaDisegnare& g : da_disegnare) {
        const ImFontAtlasCustomRect* r = atlante.GetCustomRectByIndex(g.rettangolo);
        if (pixel && r->Width > 0 && r->Height > 0 && r->X + r->Width <= larghezza &&
            r->Y + r->Height <= altezza)
            stbtt_MakeGlyphBitmap(g.info, pixel + static_cast<std::size_t>(r->Y) * larghezza + r->X, r->Width,
                                  r->Height, larghezza, g.scala, g.scala, g.glifo);
        // On the font's baseline, as ImGui places the glyphs it bakes itself.
        if (auto* glifo = const_cast<ImFontGlyph*>(g.font->FindGlyphNoFallback(g.codice))) {
            // The reserved offsets count from the baseline, ImGui's from the top of the row. With
            // an ascent of 12.6 the baseline is at 13, so a glyph whose top was at -11 now starts
            // at 2.
            const float linea_base = arrotonda(g.font->Ascent);
            glifo->Y0 += linea_base;
            glifo->Y1 += linea_base;
        }
    }
}

// The texture calls of the OpenGL backend may be made only when that backend is the one installed,
// so its name is checked as well as its data.
bool backend_opengl_attivo() {
    const ImGuiIO& io = ImGui::GetIO();
    return io.BackendRendererUserData && io.BackendRendererName &&
           std::string_view(io.BackendRendererName) == "imgui_impl_opengl3";
}

// Takes the first size not smaller than `punti`, or the last one, which relies on ascending sizes.
// With 11, 13 and 14, asking for 12 takes the 13 font and shrinks it by 12/13, as shrinking blurs
// less than enlarging. The small tolerance keeps a rounding error from moving to the next size.
CarattereScelto carattere_in(const std::vector<ImFont*>& fonts, const float* dimensioni,
                             std::size_t quante, float punti) {
    std::size_t i = 0;
    while (i + 1 < quante && dimensioni[i] + 1e-4f < punti) ++i;
    ImFont* font = i < fonts.size() ? fonts[i] : nullptr;
    if (!font) return {};
    // `FontSize` already includes the content scale and is a row height, so the result is the row
    // height in pixels, not the em.
    return {font, font->FontSize * (punti / dimensioni[i])};
}

float avanzamento(const CarattereScelto& c, ImWchar codice) {
    if (!c.font || !(c.font->FontSize > 0.0f)) return 0.0f;
    return c.font->GetCharAdvance(codice) * (c.dimensione_px / c.font->FontSize);
}

// Where the last glyph's advance ends. Letter spacing goes between glyphs, so none is counted
// after the last.
float fine_riga(const CarattereScelto& c, const RigaDisposta& riga) {
    if (riga.glifi.empty()) return 0.0f;
    return riga.glifi.back().x + avanzamento(c, riga.glifi.back().codice);
}

void accoda(const CarattereScelto& c, float spaziatura, RigaDisposta& riga, ImWchar codice) {
    const float x = riga.glifi.empty() ? 0.0f : fine_riga(c, riga) + spaziatura;
    riga.glifi.push_back({codice, x});
}

// Must run after the last change to the glyphs, since row positions, widths and the total size are
// computed here alone. Empty rows count in the height: "a\n" is two rows tall.
void completa(Disposizione& d) {
    float larghezza = 0.0f;
    for (std::size_t i = 0; i < d.righe.size(); ++i) {
        RigaDisposta& riga = d.righe[i];
        riga.y = static_cast<float>(i) * d.altezza_riga;
        riga.larghezza = fine_riga(d.carattere, riga);
        larghezza = std::max(larghezza, riga.larghezza);
    }
    d.dimensione = ImVec2(larghezza, static_cast<float>(d.righe.size()) * d.altezza_riga);
}

// Starts with one empty row, so an empty text still measures one row in height and `disponi` can
// always take the last row.
Disposizione vuota(const TestoFormattato& testo) {
    Disposizione d;
    d.carattere = carattere(testo.dimensione, testo.grassetto);
    d.altezza_riga = d.carattere.dimensione_px;
    d.colore = testo.colore;
    d.righe.emplace_back();
    return d;
}

}  // namespace

TestoFormattato testo_formattato(std::string_view testo, float dimensione, ImU32 colore, bool grassetto,
                                 float spaziatura) {
    return TestoFormattato{std::string(testo), dimensione, colore, grassetto, spaziatura};
}

bool prepara_caratteri(float scala) {
    if (!std::isfinite(scala) || scala <= 0.0f) scala = 1.0f;
    ImGuiContext* contesto = ImGui::GetCurrentContext();
    if (!contesto) return false;
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlante = *io.Fonts;
    StatoAtlante& s = stato();
    // Cheap enough for every frame: nothing happens unless the context, the atlas, the scale or
    // the character set has changed.
    if (costruito() && s.scala == scala && s.generazione == generazione()) return false;
    // ImGui locks the atlas during a frame.
    if (atlante.Locked) return false;

    if (s.contesto != contesto) {
        // Forget this atlas when its context goes.
        ImGuiContextHook gancio;
        gancio.Type = ImGuiContextHookType_Shutdown;
        gancio.Callback = dimentica;
        ImGui::AddContextHook(contesto, &gancio);
    }
    // Read before the rebuild, which resets the texture id. If no texture was uploaded yet there
    // is nothing to replace.
    const bool da_caricare = atlante.TexID != ImTextureID{};
    // Destroys the fonts that the state points to, hence the reset of the state right after.
    atlante.Clear();
    s = StatoAtlante{};
    s.contesto = contesto;
    s.atlante = &atlante;
    s.scala = scala;
    s.generazione = generazione();
    // A copy, so that characters added later cannot move the array the atlas points to.
    s.intervalli = intervalli_atlante();

    const Fonti& f = fonti();
    std::vector<GlifoDaDisegnare> da_disegnare;
    char nome[40];
    // Fonts are pushed in the order of the size table because `carattere_in` uses one index for
    // both.
    for (float punti : DIMENSIONI_REGOLARE) {
        std::snprintf(nome, sizeof(nome), "Karla %.1f", punti);
        ImFont* font = aggiungi_font(atlante, f.karla, punti * scala, s.intervalli.data(), nome);
        prenota_sostituti(atlante, font, f.karla, punti * scala, da_disegnare);
        s.regolare.push_back(font);
    }
    for (float punti : DIMENSIONI_GRASSETTO) {
        std::snprintf(nome, sizeof(nome), "Karla Bold %.1f", punti);
        ImFont* font = aggiungi_font(atlante, f.karla_grassetto, punti * scala, s.intervalli.data(), nome);
        prenota_sostituti(atlante, font, f.karla_grassetto, punti * scala, da_disegnare);
        s.grassetto.push_back(font);
    }

    if (atlante.Build()) {
        disegna_sostituti(atlante, da_disegnare);
    } else {
        // Too large for a texture or unreadable: ImGui's own font, so that
        // the program still shows its texts.
        atlante.Clear();
        // One entry per size here too, all the same font, so that the lookup by index still holds.
        s.regolare.assign(std::size(DIMENSIONI_REGOLARE), atlante.AddFontDefault());
        s.grassetto.assign(std::size(DIMENSIONI_GRASSETTO), s.regolare.front());
        atlante.Build();
    }

    // The old default font went with `Clear`. `carattere` can already be used, as the state names
    // this context and atlas.
    io.FontDefault = carattere(stile::TESTO_CORPO, false).font;
    if (da_caricare && backend_opengl_attivo()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    return true;
}

// Does not notice a changed scale; `prepara_caratteri` compares that itself.
bool caratteri_in_attesa() { return !costruito() || stato().generazione != generazione(); }

float scala_testo() { return costruito() ? stato().scala : 1.0f; }

CarattereScelto carattere(float punti, bool grassetto) {
    if (!std::isfinite(punti)) punti = stile::TESTO_CORPO;
    punti = std::max(punti, 0.0f);
    if (!costruito()) {
        // Before the first build: whatever font ImGui has.
        ImFont* font = ImGui::GetCurrentContext() && !ImGui::GetIO().Fonts->Fonts.empty()
                           ? ImGui::GetIO().Fonts->Fonts[0]
                           : nullptr;
        return {font, punti};
    }
    const StatoAtlante& s = stato();
    if (grassetto)
        return carattere_in(s.grassetto, DIMENSIONI_GRASSETTO, std::size(DIMENSIONI_GRASSETTO), punti);
    return carattere_in(s.regolare, DIMENSIONI_REGOLARE, std::size(DIMENSIONI_REGOLARE), punti);
}

float altezza_riga(float punti, bool grassetto) { return carattere(punti, grassetto).dimensione_px; }

// Places one character at a time and, when a row overflows, moves its last word down. With
// 10-pixel glyphs and a width of 50, "ab cdef" fills a row with "ab cd"; "e" does not fit, so "cd"
// moves to a new row, the space is dropped, and "e" follows at 20.
Disposizione disponi(const TestoFormattato& testo, float larghezza_a_capo) {
    Disposizione d = vuota(testo);
    const CarattereScelto& c = d.carattere;
    const float spaziatura = testo.spaziatura * scala_testo();
    // An infinite or NaN width means no wrapping; rows then end only at newlines.
    const bool a_capo = std::isfinite(larghezza_a_capo);

    const std::string_view t = testo.testo;
    for (std::size_t pos = 0; pos < t.size();) {
        char32_t originale = decodifica_utf8(t, pos);
        if (originale == U'\n') {
            d.righe.emplace_back();
            continue;
        }
        if (originale == U'\t') originale = U' ';
        // Other control characters vanish, so "\r\n" breaks the row just once.
        if (originale < 0x20 || originale == 0x7F) continue;
        // Also notes the character for the atlas. Until the next rebuild a new one is measured
        // with the fallback glyph, so its layout can change afterwards.
        const ImWchar codice = a_schermo(originale);
        const float larghezza = avanzamento(c, codice);

        while (true) {
            // Taken anew on each pass, because adding a row can move the others in memory.
            RigaDisposta& riga = d.righe.back();
            const float x = riga.glifi.empty() ? 0.0f : fine_riga(c, riga) + spaziatura;
            // An empty row accepts a glyph of whatever width, which is what ends the loop when the
            // width is smaller than one glyph.
            if (!a_capo || riga.glifi.empty() || x + larghezza <= larghezza_a_capo) {
                accoda(c, spaziatura, riga, codice);
                break;
            }
            if (codice == U' ') {
                // The space where a row breaks is not drawn.
                d.righe.emplace_back();
                break;
            }
            // Back to the last space of the row, when the row holds more
            // than that space; else the word is cut here.
            std::size_t spazio = riga.glifi.size();
            while (spazio > 1 && riga.glifi[spazio - 1].codice != U' ') --spazio;
            RigaDisposta nuova;
            if (spazio > 1) {
                // `accoda` computes the positions afresh, so the moved word starts at 0.
                for (std::size_t i = spazio; i < riga.glifi.size(); ++i)
                    accoda(c, spaziatura, nuova, riga.glifi[i].codice);
                riga.glifi.resize(spazio - 1);
            }
            d.righe.push_back(std::move(nuova));
        }
    }
    completa(d);
    return d;
}

Disposizione disponi_troncato(const TestoFormattato& testo, float larghezza) {
    const std::size_t a_capo = testo.testo.find('\n');
    TestoFormattato prima = testo;
    if (a_capo != std::string::npos) prima.testo.resize(a_capo);
    Disposizione d = disponi(prima);
    // A text with further lines gets the ellipsis even if its first line fits, to show that
    // something was left out.
    if (a_capo == std::string::npos && d.dimensione.x <= larghezza) return d;

    const CarattereScelto& c = d.carattere;
    const float spaziatura = testo.spaziatura * scala_testo();
    const float puntini = avanzamento(c, PUNTINI);
    RigaDisposta& riga = d.righe.front();
    while (!riga.glifi.empty() && fine_riga(c, riga) + spaziatura + puntini > larghezza) riga.glifi.pop_back();
    while (!riga.glifi.empty() && riga.glifi.back().codice == U' ') riga.glifi.pop_back();
    const float x = riga.glifi.empty() ? 0.0f : fine_riga(c, riga) + spaziatura;
    // In a width too small for the ellipsis itself the row stays empty. `a_schermo` also makes
    // sure that the atlas will hold it.
    if (x + puntini <= larghezza) accoda(c, spaziatura, riga, a_schermo(char32_t{PUNTINI}));
    completa(d);
    return d;
}

ImVec2 misura(const TestoFormattato& testo, float larghezza_a_capo) {
    return disponi(testo, larghezza_a_capo).dimensione;
}

void disegna(ImDrawList* pittore, ImVec2 posizione, const Disposizione& disposizione) {
    disegna(pittore, posizione, disposizione, disposizione.colore);
}

void disegna(ImDrawList* pittore, ImVec2 posizione, const Disposizione& disposizione, ImU32 colore) {
    ImFont* font = disposizione.carattere.font;
    if (!pittore || !font || (colore & IM_COL32_A_MASK) == 0) return;
    // Origin and offsets are rounded separately, so the gaps between glyphs stay the same wherever
    // the text is: an offset of 7.6 is always 8 pixels.
    const float x0 = arrotonda(posizione.x), y0 = arrotonda(posizione.y);
    // `RenderChar` adds its quads under the list's current texture, so the atlas must be set first
    // and the previous texture restored after.
    pittore->PushTextureID(font->ContainerAtlas->TexID);
    for (const RigaDisposta& riga : disposizione.righe)
        for (const GlifoDisposto& g : riga.glifi)
            font->RenderChar(pittore, disposizione.carattere.dimensione_px,
                             ImVec2(x0 + arrotonda(g.x), y0 + arrotonda(riga.y)), colore, g.codice);
    pittore->PopTextureID();
}

}  // namespace carvesta::ui
