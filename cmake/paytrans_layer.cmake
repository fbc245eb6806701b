# The program is built in layers, each a folder and a static library:
#
#   base             values, the one failure type, code pages, crash points
#   translations     the message catalogues the build without Qt carries (base)
#   platform         what paytrans asks of the operating system, POSIX or Windows
#   files            whole files read in one go and replaced durably (base, platform)
#   dbf              the dBase codec over whole-file images  (base, files)
#   firebird         the connection layer over the Firebird client (base, platform)
#   exchange         the exchange tables and the run journal (dbf)
#   target_database  reading and writing the target database (firebird)
#   startup          settings, opening both ends             (exchange, target_database)
#   import           the run and its passes                  (exchange, target_database)
#   presentation     what the user is told of a run, without Qt: the summary,
#                    the status and error texts, the rejected documents'
#                    rows and CSV                            (import)
#   run_record       what is kept of a run: the job, its report, the run log
#                                                            (presentation, startup)
#   window           the Qt window, built only with Qt       (run_record, presentation,
#                                                            startup)
#   native_window    the Windows window over user32 and comctl32, built only
#                    for Windows without Qt              (run_record, presentation)
#   app              the entry point, the command line, batch mode, the
#                    session           (run_record, window or native_window when built)
#
# A layer's headers are included as "<layer>/<file>.h" through an include
# root that holds that one folder and nothing else. A library passes its root
# on to whoever links it, so a file reaches a layer's headers only when its
# own library links that layer: an include against the direction of the
# layers does not compile.
# The layers in that order, bottom to top: the one list both builds add.
set(PAYTRANS_LAYERS base translations platform files dbf firebird exchange target_database startup import
    presentation run_record window native_window app)

# Adds every layer the build has, bottom to top: window/ only with Qt,
# native_window/ only in the Windows build without Qt.
function(paytrans_add_layers)
  foreach(layer IN LISTS PAYTRANS_LAYERS)
    if(layer STREQUAL "window" AND PAYTRANS_WITHOUT_WINDOW)
      continue()
    endif()
    if(layer STREQUAL "native_window" AND NOT (PAYTRANS_WITHOUT_WINDOW AND WIN32))
      continue()
    endif()
    add_subdirectory(${layer})
  endforeach()
endfunction()

function(paytrans_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;LINKS")
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  add_library(paytrans_${layer} STATIC ${LAYER_SOURCES})
  target_include_directories(paytrans_${layer} PUBLIC ${root})
  target_link_libraries(paytrans_${layer} PUBLIC ${LAYER_LINKS})
endfunction()
