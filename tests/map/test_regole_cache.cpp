// The private HTTP cache's rules: freshness, age, revalidation, what is
// stored and how a 304 refreshes the stored answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/regole_cache.hpp"

namespace carvesta::cache_http {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The moment the stored answers arrived.
const Istante T0 = Istante(sys_days(year(2025) / 3 / 10)) + 9h;
// Only stored and compared here; the rules work on values and open no connection.
const std::string URL = "https://tile.example/1/2/3.png";

// An HTTP date at a distance from T0. Such dates carry whole seconds, which is why all offsets are
// in seconds or larger units.
std::string data(seconds scarto) { return scrivi_data_http(T0 + scarto); }

// A stored 200, asked for and answered at T0 unless said otherwise.
VoceCache voce(Intestazioni intestazioni, Istante richiesta = T0, Istante risposta = T0) {
    // The last field, the request fields remembered for Vary, starts empty; the test that needs
    // them fills it in itself.
    return {URL, 200, std::move(intestazioni), "corpo", richiesta, risposta, {}};
}

// The sources are tried in order: max-age, then Expires minus Date, then a tenth of the time since
// Last-Modified. A source that is present but unusable ends the search with zero and does not fall
// through to the next, as "max-age=abc" beside a good Expires shows.
TEST(DurataFreschezza, DaMaxAgeExpiresOLastModified) {
    struct Caso {
        std::string nome;
        Intestazioni intestazioni;
        seconds attesa;
    };
    // A Last-Modified 5 h before Date gives 30 min; one 20 days before would give 48 h and is held
    // to 24 h. Expires is measured against the server's own Date, so a server clock one hour
    // behind still yields 100 s. The limit of 2^31 s applies to max-age only: an Expires in the
    // year 9999 keeps its full distance.
    const std::vector<Caso> casi = {
        {"max-age", {{"Date", data(0s)}, {"Cache-Control", "max-age=3600"}}, 3600s},
        {"max-age in quotes", {{"Cache-Control", "max-age=\"60\""}}, 60s},
        {"max-age among others, any case", {{"cache-control", "public, MAX-AGE=90, private"}}, 90s},
        {"a comma inside quotes does not split",
         {{"Cache-Control", "private=\"Set-Cookie, X-A\", max-age=70"}}, 70s},
        {"the first max-age counts", {{"Cache-Control", "max-age=10"}, {"Cache-Control", "max-age=9999"}}, 10s},
        {"a max-age that is no number leaves it stale", {{"Cache-Control", "max-age=abc"}, {"Expires", data(1h)}}, 0s},
        {"a negative max-age leaves it stale", {{"Cache-Control", "max-age=-5"}}, 0s},
        {"a huge max-age is 2^31", {{"Cache-Control", "max-age=99999999999999999999"}}, seconds(1ll << 31)},
        {"s-maxage is for shared caches", {{"Cache-Control", "s-maxage=600"}}, 0s},
        {"max-age before Expires", {{"Cache-Control", "max-age=10"}, {"Date", data(0s)}, {"Expires", data(1h)}}, 10s},
        {"Expires minus Date", {{"Date", data(0s)}, {"Expires", data(100s)}}, 100s},
        {"Expires against the server's own Date", {{"Date", data(-1h)}, {"Expires", data(-1h + 100s)}}, 100s},
        {"Expires without Date: against the arrival", {{"Expires", data(300s)}}, 300s},
        {"Expires in the past", {{"Date", data(0s)}, {"Expires", data(-10s)}}, 0s},
        {"Expires 0 has passed", {{"Date", data(0s)}, {"Expires", "0"}, {"Last-Modified", data(-100h)}}, 0s},
        {"Expires years ahead", {{"Date", data(0s)}, {"Expires", "Fri, 31 Dec 9999 23:59:59 GMT"}},
         Istante(sys_days(year(9999) / 12 / 31)) + 86399s - T0},
        {"a tenth of the time since Last-Modified", {{"Date", data(0s)}, {"Last-Modified", data(-5h)}}, 30min},
        {"that tenth at most a day", {{"Date", data(0s)}, {"Last-Modified", data(-20 * 24h)}}, 24h},
        {"a Last-Modified after Date", {{"Date", data(0s)}, {"Last-Modified", data(10s)}}, 0s},
        {"a Last-Modified that is no date", {{"Date", data(0s)}, {"Last-Modified", "ieri"}}, 0s},
        {"nothing to go by", {{"Date", data(0s)}, {"ETag", "\"x\""}}, 0s},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(durata_freschezza(voce(c.intestazioni)), c.attesa);
    }
}

// The age on arrival is the larger of two estimates: arrival minus Date, and the Age header plus
// the time the answer took. The time spent in the cache since then is added, and no part may make
// the result negative.
TEST(Eta, AgeRitardoEPermanenza) {
    struct Caso {
        std::string nome;
        VoceCache voce;
        Istante adesso;
        seconds attesa;
    };
    // An Age of 5 with 8 s of delay gives 13. A Date 30 s behind outweighs an Age of 5, giving 30.
    // A Date ahead of the arrival counts as 0, so one second later the age is 1 s, and a clock set
    // back by 100 s gives 0 in place of -100.
    const std::vector<Caso> casi = {
        {"just arrived", voce({{"Date", data(0s)}}), T0, 0s},
        {"time in the cache", voce({{"Date", data(0s)}}), T0 + 70s, 70s},
        {"the Age header", voce({{"Date", data(0s)}, {"Age", "60"}}), T0 + 10s, 70s},
        {"the first member of a listed Age", voce({{"Age", "60, 900"}}), T0, 60s},
        {"an Age that is no number is ignored", voce({{"Date", data(0s)}, {"Age", "abc"}}), T0, 0s},
        {"a huge Age is 2^31", voce({{"Age", "99999999999"}}), T0, seconds(1ll << 31)},
        {"the time the answer took", voce({{"Date", data(0s)}, {"Age", "5"}}, T0 - 8s, T0), T0, 13s},
        {"a Date behind the arrival", voce({{"Date", data(-30s)}, {"Age", "5"}}), T0, 30s},
        {"a Date ahead of the arrival", voce({{"Date", data(30s)}}), T0 + 1s, 1s},
        {"a clock set back", voce({{"Date", data(0s)}}), T0 - 100s, 0s},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(eta(c.voce, c.adesso), c.attesa);
    }
}

TEST(Decidi, FrescaSiServeScadutaSiRivalida) {
    const VoceCache v = voce({{"Date", data(0s)}, {"Cache-Control", "max-age=3600"}, {"ETag", "\"v1\""}});
    // An answer is fresh while its age is below its lifetime: 3599 s is served, and at exactly
    // 3600 s it is already stale.
    EXPECT_EQ(decidi(&v, {}, T0 + 3599s).uso, Uso::Servi);
    const Decisione d = decidi(&v, {}, T0 + 3600s);
    EXPECT_EQ(d.uso, Uso::Rivalida);
    EXPECT_EQ(d.condizionali, (Intestazioni{{"If-None-Match", "\"v1\""}}));
    // A null entry means that nothing is stored, which calls for a plain download.
    EXPECT_EQ(decidi(nullptr, {}, T0).uso, Uso::Scarica);
}

TEST(Decidi, LeIntestazioniCondizionali) {
    struct Caso {
        std::string nome;
        Intestazioni intestazioni;
        Intestazioni condizionali;
    };
    // Both validators are sent when both exist, and a weak tag goes out unchanged with its W/
    // prefix.
    const std::vector<Caso> casi = {
        {"entity tag and date", {{"ETag", "W/\"v1\""}, {"Last-Modified", data(-1h)}},
         {{"If-None-Match", "W/\"v1\""}, {"If-Modified-Since", data(-1h)}}},
        {"only a date", {{"Last-Modified", data(-1h)}}, {{"If-Modified-Since", data(-1h)}}},
        {"a Last-Modified that is no date is not sent", {{"Last-Modified", "ieri"}}, {}},
        {"no validator: an ordinary request", {{"Content-Type", "image/png"}}, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Stale from the start: no freshness information beyond the heuristic's hour / 10.
        const VoceCache v = voce(c.intestazioni);
        // One hour after arrival all cases are stale: a Last-Modified one hour before the arrival
        // allows 6 min, and the others allow nothing.
        const Decisione d = decidi(&v, {}, T0 + 1h);
        // Even without a validator the decision is Rivalida, with an empty list of fields, so
        // callers must not expect conditional fields to be there.
        EXPECT_EQ(d.uso, Uso::Rivalida);
        EXPECT_EQ(d.condizionali, c.condizionali);
    }
}

TEST(Decidi, NoCacheRivalidaSempre) {
    const VoceCache v = voce({{"Cache-Control", "max-age=3600, no-cache"}, {"ETag", "\"v1\""}});
    // Asked at T0, when the age is zero and max-age would still allow an hour: no-cache wins over
    // any freshness.
    EXPECT_EQ(decidi(&v, {}, T0).uso, Uso::Rivalida);
    // Nor may it stand in when the server fails, since it must not be used without the server's
    // consent.
    EXPECT_FALSE(servibile_scaduta(v));
}

TEST(Decidi, VaryStellaNonSiRiusaMaiVaryConfrontaLaRichiesta) {
    const VoceCache stella = voce({{"Cache-Control", "max-age=3600"}, {"Vary", "*"}, {"ETag", "\"v1\""}});
    // Scarica and not Rivalida although an entity tag is at hand: an answer with Vary: * matches
    // no later request.
    EXPECT_EQ(decidi(&stella, {}, T0).uso, Uso::Scarica);
    EXPECT_FALSE(servibile_scaduta(stella));

    VoceCache v = voce({{"Cache-Control", "max-age=3600"}, {"Vary", "accept-encoding, User-Agent"}});
    // The values sent with the request that fetched this answer; a later request has to agree with
    // them in every field that Vary names.
    v.richiesta_vary = {{"Accept-Encoding", "gzip"}, {"User-Agent", "CarvestaLavori/1.4.0"}};
    struct Caso {
        std::string nome;
        Intestazioni richiesta;
        Uso atteso;
    };
    // Field names match in any case and any order, and the space before "gzip" is ignored. A
    // differing value or a missing field makes the stored answer unusable, so it is downloaded
    // anew and not revalidated.
    const std::vector<Caso> casi = {
        {"the same fields", {{"User-Agent", "CarvestaLavori/1.4.0"}, {"accept-encoding", " gzip"}}, Uso::Servi},
        {"another user agent", {{"User-Agent", "CarvestaLavori/1.5.0"}, {"Accept-Encoding", "gzip"}}, Uso::Scarica},
        {"a field missing", {{"User-Agent", "CarvestaLavori/1.4.0"}}, Uso::Scarica},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(decidi(&v, c.richiesta, T0).uso, c.atteso);
    }
}

TEST(ServibileScaduta, MustRevalidateLoVieta) {
    // Serving stale is allowed unless a directive forbids it; an expired max-age does not rule it
    // out by itself.
    EXPECT_TRUE(servibile_scaduta(voce({{"Cache-Control", "max-age=60"}})));
    EXPECT_FALSE(servibile_scaduta(voce({{"Cache-Control", "max-age=60, must-revalidate"}})));
}

TEST(DopoRisposta, Un200SiConservaSenzaICampiDellaConnessione) {
    // X-Tracciato is an ordinary field, but Connection names it, so it belongs to this connection
    // and must be dropped together with Connection, Transfer-Encoding and Keep-Alive.
    const RispostaRete r{200,
                         {{"Content-Type", "image/png"},
                          {"Connection", "close, X-Tracciato"},
                          {"X-Tracciato", "1"},
                          {"Transfer-Encoding", "chunked"},
                          {"Keep-Alive", "timeout=5"},
                          {"Vary", "Accept-Encoding"},
                          {"Cache-Control", "max-age=60"}},
                         "png"};
    const DopoRisposta d = dopo_risposta(URL, nullptr, {{"Accept-Encoding", "gzip"}, {"User-Agent", "x"}}, r,
                                         T0 - 2s, T0);
    ASSERT_TRUE(d.consegna);
    // The caller gets the answer just as it came. Dropping fields and adding a Date concern the
    // stored copy only.
    EXPECT_EQ(*d.consegna, r);
    ASSERT_TRUE(d.da_salvare);
    const VoceCache& v = *d.da_salvare;
    EXPECT_EQ(v.url, URL);
    EXPECT_EQ(v.corpo, "png");
    // The request time is kept apart from the arrival, because the age calculation counts the two
    // seconds between them.
    EXPECT_EQ(v.richiesta, T0 - 2s);
    EXPECT_EQ(v.risposta, T0);
    // Without a Date of its own the answer is dated by its arrival.
    EXPECT_EQ(v.intestazioni, (Intestazioni{{"Content-Type", "image/png"},
                                            {"Vary", "Accept-Encoding"},
                                            {"Cache-Control", "max-age=60"},
                                            {"Date", data(0s)}}));
    // Of the request only Accept-Encoding is remembered, since Vary does not name User-Agent.
    EXPECT_EQ(v.richiesta_vary, (Intestazioni{{"Accept-Encoding", "gzip"}}));
    EXPECT_FALSE(d.rimuovi);
}

TEST(DopoRisposta, CosaNonSiConserva) {
    const VoceCache salvata = voce({{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}});
    struct Caso {
        std::string nome;
        RispostaRete risposta;
        bool con_salvata;
        bool rimuovi;
    };
    // no-store wins over max-age and also removes an older entry, while a 404 leaves the older
    // entry in place. Among these statuses a max-age does not help: 404, 500 and 204 are not
    // stored.
    const std::vector<Caso> casi = {
        {"no-store", {200, {{"Cache-Control", "no-store, max-age=60"}}, "x"}, false, false},
        {"no-store drops the old entry", {200, {{"Cache-Control", "No-Store"}}, "x"}, true, true},
        {"Vary: *", {200, {{"Vary", "Accept, *"}}, "x"}, false, false},
        {"404", {404, {{"Cache-Control", "max-age=600"}}, "missing"}, false, false},
        {"404 leaves the old entry", {404, {}, "missing"}, true, false},
        {"500", {500, {{"Cache-Control", "max-age=600"}}, "broken"}, false, false},
        {"204", {204, {{"Cache-Control", "max-age=600"}}, ""}, false, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const DopoRisposta d = dopo_risposta(URL, c.con_salvata ? &salvata : nullptr, {}, c.risposta, T0, T0);
        EXPECT_FALSE(d.da_salvare);
        EXPECT_EQ(d.rimuovi, c.rimuovi);
        // Not storing an answer must not keep it from the caller: each case still delivers it
        // unchanged.
        ASSERT_TRUE(d.consegna);
        EXPECT_EQ(*d.consegna, c.risposta);
    }
}

TEST(DopoRisposta, UnErroreDelServerServeLaVoceScadutaSePermesso) {
    const RispostaRete errore{503, {}, "busy"};
    const VoceCache ammessa = voce({{"Cache-Control", "max-age=60"}});
    // At T0 + 1 h the entry with its 60 s is long stale, yet it is preferred to the 503.
    const DopoRisposta d = dopo_risposta(URL, &ammessa, {}, errore, T0 + 1h, T0 + 1h);
    ASSERT_TRUE(d.consegna);
    // The caller sees the stored 200 and cannot tell from the status that the server failed.
    EXPECT_EQ(d.consegna->stato, 200);
    EXPECT_EQ(d.consegna->corpo, "corpo");
    // The entry is neither renewed nor removed. It stays stale, so the next request asks the
    // server again.
    EXPECT_FALSE(d.da_salvare);
    EXPECT_FALSE(d.rimuovi);

    const VoceCache vietata = voce({{"Cache-Control", "max-age=60, must-revalidate"}});
    const DopoRisposta e = dopo_risposta(URL, &vietata, {}, errore, T0 + 1h, T0 + 1h);
    ASSERT_TRUE(e.consegna);
    // With must-revalidate the stored body may not be used, so the error itself reaches the
    // caller.
    EXPECT_EQ(*e.consegna, errore);
}

// The whole way of a stale entry with an entity tag: conditional request,
// 304, refreshed fields, the stored body served, fresh again afterwards.
TEST(DopoRisposta, Un304RinfrescaLaVoceEServeIlCorpoSalvato) {
    const VoceCache salvata{URL,
                            200,
                            {{"Date", data(0s)},
                             {"Content-Type", "image/jpeg"},
                             {"Content-Length", "5"},
                             {"Cache-Control", "max-age=60"},
                             {"ETag", "\"v1\""},
                             {"X-Vecchio", "a"},
                             {"X-Vecchio", "b"}},
                            "corpo",
                            T0,
                            T0,
                            {}};
    // Two hours against a max-age of 60 s, so the entry needs revalidation.
    const Istante dopo = T0 + 2h;
    const Decisione d = decidi(&salvata, {}, dopo);
    ASSERT_EQ(d.uso, Uso::Rivalida);
    EXPECT_EQ(d.condizionali, (Intestazioni{{"If-None-Match", "\"v1\""}}));

    // Content-Length 0 describes the empty 304 and must not replace the stored 5. X-Vecchio comes
    // once here but is stored twice.
    const RispostaRete non_modificata{304,
                                      {{"Date", scrivi_data_http(dopo)},
                                       {"Cache-Control", "max-age=600"},
                                       {"ETag", "\"v1\""},
                                       {"Content-Length", "0"},
                                       {"X-Vecchio", "c"},
                                       {"Connection", "keep-alive"}},
                                      ""};
    const DopoRisposta r = dopo_risposta(URL, &salvata, {}, non_modificata, dopo - 1s, dopo);
    ASSERT_TRUE(r.consegna);
    EXPECT_EQ(r.consegna->stato, 200);
    EXPECT_EQ(r.consegna->corpo, "corpo");
    ASSERT_TRUE(r.da_salvare);
    EXPECT_FALSE(r.rimuovi);
    const VoceCache& nuova = *r.da_salvare;
    // Stored fields that the 304 does not replace keep their place at the front, then the fields
    // of the 304 follow in their order. The single X-Vecchio replaces both old ones,
    // Content-Length stays 5 and Connection is dropped.
    EXPECT_EQ(nuova.intestazioni, (Intestazioni{{"Content-Type", "image/jpeg"},
                                                {"Content-Length", "5"},
                                                {"Date", scrivi_data_http(dopo)},
                                                {"Cache-Control", "max-age=600"},
                                                {"ETag", "\"v1\""},
                                                {"X-Vecchio", "c"}}));
    EXPECT_EQ(nuova.corpo, "corpo");
    // The times come from the 304 exchange, so the age starts again; with the old ones the entry
    // would be two hours old at once.
    EXPECT_EQ(nuova.richiesta, dopo - 1s);
    EXPECT_EQ(nuova.risposta, dopo);
    EXPECT_EQ(r.consegna->intestazioni, nuova.intestazioni);

    // The request took 1 s, which counts as age: after 598 s the age is 599, below 600, and after
    // 600 s it is 601.
    EXPECT_EQ(decidi(&nuova, {}, dopo + 598s).uso, Uso::Servi);
    EXPECT_EQ(decidi(&nuova, {}, dopo + 600s).uso, Uso::Rivalida);
}

TEST(DopoRisposta, Un304SenzaDataPrendeLArrivo) {
    const VoceCache salvata = voce({{"Date", data(0s)}, {"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}});
    // The weak tag W/"v1" matches the stored strong "v1": for a 304 only the part in quotes has to
    // agree.
    const DopoRisposta r = dopo_risposta(URL, &salvata, {}, {304, {{"ETag", "W/\"v1\""}}, ""}, T0 + 1h, T0 + 1h);
    ASSERT_TRUE(r.da_salvare);
    // Keeping the stored Date would make the entry 3600 s old on arrival, far beyond its 60 s.
    // Dated by the arrival of the 304, it is fresh for another minute.
    EXPECT_EQ(valore(r.da_salvare->intestazioni, "Date"), data(1h));
    EXPECT_EQ(decidi(&*r.da_salvare, {}, T0 + 1h + 59s).uso, Uso::Servi);
}

TEST(DopoRisposta, Un304CheNonCorrispondeFaRipetereLaRichiesta) {
    const VoceCache con_tag = voce({{"ETag", "\"v1\""}});
    const VoceCache senza_tag = voce({{"Last-Modified", data(-1h)}});
    struct Caso {
        std::string nome;
        const VoceCache* salvata;
        Intestazioni intestazioni;
        bool rimuovi;
    };
    // A 304 whose tag differs, or that has a tag the entry lacks, speaks of another version, so
    // the stored body cannot be trusted and the entry goes. With nothing stored there is nothing
    // to remove.
    const std::vector<Caso> casi = {
        {"another entity tag", &con_tag, {{"ETag", "\"v2\""}}, true},
        {"an entity tag the stored answer lacks", &senza_tag, {{"ETag", "\"v2\""}}, true},
        {"nothing stored", nullptr, {}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const DopoRisposta r = dopo_risposta(URL, c.salvata, {}, {304, c.intestazioni, ""}, T0 + 1h, T0 + 1h);
        // No answer to deliver is the signal to the caller: a 304 has no body of its own, so the
        // request has to be made again.
        EXPECT_FALSE(r.consegna);
        EXPECT_FALSE(r.da_salvare);
        EXPECT_EQ(r.rimuovi, c.rimuovi);
    }
}

TEST(DopoRisposta, Un304ConNoStoreServeMaNonConserva) {
    const VoceCache salvata = voce({{"ETag", "\"v1\""}});
    // This 304 carries no entity tag, which is accepted as a match for the stored "v1".
    const DopoRisposta r =
        dopo_risposta(URL, &salvata, {}, {304, {{"Cache-Control", "no-store"}}, ""}, T0 + 1h, T0 + 1h);
    ASSERT_TRUE(r.consegna);
    EXPECT_EQ(r.consegna->corpo, "corpo");
    EXPECT_FALSE(r.da_salvare);
    // The body is served this once, but no-store applies to the refreshed answer too, so the old
    // entry must leave the cache.
    EXPECT_TRUE(r.rimuovi);
}

}  // namespace
}  // namespace carvesta::cache_http
