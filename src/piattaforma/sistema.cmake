# Executable path, file manager, process start, and the GTK file dialogs.
add_library(piattaforma_sistema STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sistema_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialoghi_gtk.cpp)
target_include_directories(piattaforma_sistema PUBLIC ${CMAKE_SOURCE_DIR}/src)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(piattaforma_sistema PUBLIC piattaforma_file modello Threads::Threads
                      PRIVATE PkgConfig::GTK3)
