# The layers of the program, lowest first. A library may link only libraries
# of a lower layer; `carvesta_controlla_strati()` stops the configuration when
# one links sideways or upwards. tests/architettura checks the includes.
set(CARVESTA_STRATI
  "piattaforma"
  "piattaforma_dialoghi"
  "model"
  "rete;ui_immagini;risorse_incorporate"
  "immagini"
  "search;anteprime;aggiornamenti;map"
  "app_nucleo"
  "ui"
  "map_ui"
  "app_interfaccia"
  "carvesta-lavori")

function(carvesta_controlla_strati)
  set(livello 0)
  foreach(strato IN LISTS CARVESTA_STRATI)
    foreach(t IN LISTS strato)
      set(livello_${t} ${livello})
    endforeach()
    math(EXPR livello "${livello} + 1")
  endforeach()
  foreach(strato IN LISTS CARVESTA_STRATI)
    foreach(t IN LISTS strato)
      if(NOT TARGET ${t})
        continue()
      endif()
      get_target_property(tipo ${t} TYPE)
      set(collegati)
      if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
        get_target_property(collegati ${t} LINK_LIBRARIES)
      endif()
      get_target_property(interfaccia ${t} INTERFACE_LINK_LIBRARIES)
      foreach(c IN LISTS collegati interfaccia)
        if(DEFINED livello_${c} AND NOT livello_${c} LESS livello_${t})
          message(FATAL_ERROR "${t} links ${c}, which is not in a lower layer (cmake/strati.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
