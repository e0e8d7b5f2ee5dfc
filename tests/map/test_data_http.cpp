// HTTP dates: the fixed form, the two obsolete forms, and what is no date.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/data_http.hpp"

namespace carvesta::cache_http {
namespace {

using namespace std::chrono;

// Parses date strings with leggi_data_http and compares the result with an instant built from
// plain calendar fields by the helper here, or with nullopt where the text must be refused. The
// parsing calls all receive the same fixed present, so the reading of two-digit years does not
// depend on the day the tests run. The writer is checked against literal text first and then by
// feeding its output back to the parser.
Istante data(int a, unsigned m, unsigned g, int h = 0, int min = 0, int s = 0) {
    return Istante(sys_days(year(a) / month(m) / day(g))) + hours(h) + minutes(min) + seconds(s);
}

// Two-digit years are read against this noon of 1 June 2025. The 50-year limit therefore falls in
// mid-2075: 01-Jan-75 is 2075, but 31-Dec-75 lies past it and becomes 1975.
const Istante ADESSO = data(2025, 6, 1, 12);

TEST(LeggiDataHttp, LeTreFormeDelloStessoIstante) {
    const Istante atteso = data(1994, 11, 6, 8, 49, 37);
    // Ties the helper to a known count of Unix seconds, so that an error in it cannot pass as an
    // error of the parser.
    ASSERT_EQ(atteso.time_since_epoch().count(), 784111777);
    // Beyond the three forms, blanks around the text and lower-case names are accepted too.
    for (const char* testo : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                              "Sun Nov  6 08:49:37 1994", "  Sun, 06 Nov 1994 08:49:37 GMT\t",
                              "sun, 06 nov 1994 08:49:37 gmt"}) {
        EXPECT_EQ(leggi_data_http(testo, ADESSO), atteso) << testo;
    }
}

TEST(LeggiDataHttp, CasiValidi) {
    struct Caso {
        std::string testo;
        Istante atteso;
    };
    // The weekday needs to be a known name but need not fit the date: 1 January 2000 was a
    // Saturday, yet "Monday, 01-Jan-00" is valid here.
    const std::vector<Caso> casi = {
        {"Thu, 29 Feb 2024 23:59:59 GMT", data(2024, 2, 29, 23, 59, 59)},
        {"Wed Jan 15 10:00:00 2025", data(2025, 1, 15, 10)},
        {"Fri, 31 Dec 9999 23:59:59 GMT", data(9999, 12, 31, 23, 59, 59)},
        {"Thu, 01 Jan 1970 00:00:00 GMT", data(1970, 1, 1)},
        // A leap second rolls over into the next minute.
        {"Sat, 31 Dec 2016 23:59:60 GMT", data(2017, 1, 1)},
        // Two-digit years: at most 50 years after now, else the century before.
        {"Monday, 01-Jan-75 00:00:00 GMT", data(2075, 1, 1)},
        {"Monday, 01-Jan-76 00:00:00 GMT", data(1976, 1, 1)},
        {"Monday, 01-Jan-30 00:00:00 GMT", data(2030, 1, 1)},
        {"Saturday, 31-Dec-75 00:00:00 GMT", data(1975, 12, 31)},
        {"Tuesday, 29-Feb-00 00:00:00 GMT", data(2000, 2, 29)},
        {"Monday, 01-Jan-00 00:00:00 GMT", data(2000, 1, 1)},
    };
    for (const auto& c : casi) EXPECT_EQ(leggi_data_http(c.testo, ADESSO), c.atteso) << c.testo;
}

// Field widths are strict: a one-digit day or hour fails in the fixed form, as does a single blank
// before the 6 in the form without a zone.
TEST(LeggiDataHttp, NonSonoDate) {
    for (const char* testo : {"", "0", "-1", "tomorrow", "Sun, 06 Nov 1994 08:49:37 UTC",
                              "Sun, 06 Nov 1994 08:49:37", "Sun, 6 Nov 1994 08:49:37 GMT",
                              "Sun, 06 Nov 94 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
                              "Thu, 29 Feb 2023 00:00:00 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                              "Sun, 06 Nov 1994 08:60:00 GMT", "Sun, 06 Nov 1994 08:49:37 GMT x",
                              "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Foo 1994 08:49:37 GMT",
                              "Sun Nov 6 08:49:37 1994", "Sunday, 06-Nov-1994 08:49:37 GMT",
                              "Sun, 00 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 8:49:37 GMT"}) {
        EXPECT_EQ(leggi_data_http(testo, ADESSO), std::nullopt) << testo;
    }
}

// The weekday has to be worked out from the instant, and small fields keep their leading zero, as
// in 06 and 00:00:05.
TEST(ScriviDataHttp, LaFormaFissa) {
    EXPECT_EQ(scrivi_data_http(data(1994, 11, 6, 8, 49, 37)), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(scrivi_data_http(data(2024, 2, 29, 0, 0, 5)), "Thu, 29 Feb 2024 00:00:05 GMT");
    const Istante i = data(2031, 7, 14, 17, 3, 9);
    EXPECT_EQ(leggi_data_http(scrivi_data_http(i), ADESSO), i);
}

}  // namespace
}  // namespace carvesta::cache_http
