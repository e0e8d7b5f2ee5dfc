// The task registry: what runs, what the end of the program waits for.

#include "piattaforma/compiti.hpp"
#include "comune/attesa.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::attendi;

TEST(Compiti, ChiusuraAttendeSoloICompitiCheDevonoFinire) {
    Compiti compiti;
    std::promise<void> sblocca;
    std::shared_future<void> via = sblocca.get_future().share();
    std::atomic<bool> tile_fermo{false};
    std::atomic<bool> ha_visto_arresto{false};

    // A search stuck on the network, and a tile thread that runs until asked to stop.
    ASSERT_TRUE(compiti.avvia("ricerca", AllUscita::Abbandona, [via](const RichiestaArresto&) { via.wait(); }));
    ASSERT_TRUE(compiti.avvia("tile", AllUscita::Attendi, [&](const RichiestaArresto& arresto) {
        while (!arresto.richiesta()) std::this_thread::sleep_for(1ms);
        // The two flags are set 20 ms apart. A close that asked for the stop without waiting for
        // the thread would return with the first true and the second still false.
        ha_visto_arresto = true;
        std::this_thread::sleep_for(20ms);  // its own clean-up
        tile_fermo = true;
    }));
    EXPECT_EQ(compiti.in_corso(), (std::vector<std::string>{"ricerca", "tile"}));

    compiti.chiudi();
    EXPECT_TRUE(ha_visto_arresto);
    EXPECT_TRUE(tile_fermo) << "returned before the tile thread had ended";
    EXPECT_EQ(compiti.in_corso(), std::vector<std::string>{"ricerca"}) << "the search is left running";

    // Once closed, the registry refuses new tasks and says so by returning false.
    EXPECT_FALSE(compiti.avvia("tardi", AllUscita::Abbandona, [](const RichiestaArresto&) {}));
    compiti.chiudi();  // a second close does nothing

    sblocca.set_value();
    // Nothing joins an abandoned task, so its departure from the list is polled for after it is
    // released.
    EXPECT_TRUE(attendi([&] { return compiti.in_corso().empty(); }));
}

TEST(Compiti, ICompitiFinitiEscononoDalloStatoAncheQuandoLanciano) {
    Compiti compiti;
    std::atomic<int> fatti{0};
    for (AllUscita uscita : {AllUscita::Abbandona, AllUscita::Attendi}) {
        // An exception leaving a thread's function would end the whole program, so the registry
        // has to contain it and still take the task off the list, in both exit modes.
        ASSERT_TRUE(compiti.avvia("lancia", uscita, [](const RichiestaArresto&) { throw std::runtime_error("x"); }));
        ASSERT_TRUE(compiti.avvia("conta", uscita, [&](const RichiestaArresto&) { ++fatti; }));
    }
    EXPECT_TRUE(attendi([&] { return compiti.in_corso().empty(); }));
    // One counting task ran for each mode; the throwing ones add nothing.
    EXPECT_EQ(fatti.load(), 2);
    // Ended waited-for tasks are joined by the next start.
    ASSERT_TRUE(compiti.avvia("ancora", AllUscita::Attendi, [&](const RichiestaArresto&) { ++fatti; }));
    // Closing waits for "ancora", so the count of 3 can be read straight away without polling.
    compiti.chiudi();
    EXPECT_EQ(fatti.load(), 3);
}

TEST(Compiti, UnCompitoAbbandonatoPuoSopravvivereAlRegistro) {
    std::promise<void> sblocca;
    std::shared_future<void> via = sblocca.get_future().share();
    std::atomic<bool> finito{false};
    {
        // Destroyed at the end of this block while the task is still blocked in via.wait().
        Compiti compiti;
        ASSERT_TRUE(compiti.avvia("anteprima", AllUscita::Abbandona, [via, &finito](const RichiestaArresto& a) {
            via.wait();
            // Runs after the registry is gone, so the stop request must outlive it. The value is
            // true only if destroying the registry also asked its tasks to stop.
            finito = a.richiesta();
        }));
    }
    sblocca.set_value();
    EXPECT_TRUE(attendi([&] { return finito.load(); })) << "it saw the stop request once released";
}

}  // namespace
}  // namespace carvesta
