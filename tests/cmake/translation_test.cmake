# The Russian translation covers every text of the sources: lupdate run over
# the sources into a copy of translations/paytrans_ru.ts leaves no entry
# unfinished. Run with -DSOURCE=<source tree> -DWORK=<scratch folder>
# -DLUPDATE=<lupdate>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/translations/paytrans_ru.ts DESTINATION ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LUPDATE=${LUPDATE} ${SOURCE}/scripts/translations ${WORK}/paytrans_ru.ts
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${result}")
endif()
file(STRINGS ${WORK}/paytrans_ru.ts unfinished REGEX "type=\"unfinished\"")
file(READ ${WORK}/paytrans_ru.ts updated)
file(READ ${SOURCE}/translations/paytrans_ru.ts kept)
if(unfinished)
  message(FATAL_ERROR "translations/paytrans_ru.ts lacks translations; run scripts/translations and translate "
                      "the unfinished entries")
endif()
if(NOT updated STREQUAL kept)
  message(FATAL_ERROR "translations/paytrans_ru.ts is not up to date with the sources; run scripts/translations")
endif()
# The program looks the templates up in the context "paytrans"; a context
# lupdate made up from a misread declaration would never be found.
file(STRINGS ${WORK}/paytrans_ru.ts contexts REGEX "<name>")
foreach(context IN LISTS contexts)
  if(NOT context MATCHES "<name>(paytrans|paytrans::[A-Za-z]+|QObject)</name>")
    message(FATAL_ERROR "translations/paytrans_ru.ts has the context ${context}: declare the templates before it")
  endif()
endforeach()
