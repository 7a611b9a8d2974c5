# cmake -DLOCALEDEF=... -DOUT=<folder>/de_DE.UTF-8 -P MakeTestLocale.cmake
# Compiles a decimal-comma locale for the tests; a failure only leaves the
# locale tests skipped.
execute_process(COMMAND ${LOCALEDEF} -i de_DE -f UTF-8 ${OUT} OUTPUT_QUIET ERROR_QUIET)
file(TOUCH ${OUT}/LC_NUMERIC)
