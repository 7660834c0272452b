# libcsv as the reference the CSV tokens (CsvTokens) are compared with, where it is installed for
# the machine that builds (never when cross compiling): svc_compare_with_libcsv(target) gives the
# target SVC_HAVE_LIBCSV, csv.h and the library. The program itself links no libcsv.
function(svc_compare_with_libcsv target)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  find_library(LIBCSV csv)
  find_path(LIBCSV_INCLUDE_DIR csv.h)
  if(LIBCSV AND LIBCSV_INCLUDE_DIR)
    target_compile_definitions(${target} PRIVATE SVC_HAVE_LIBCSV)
    target_include_directories(${target} PRIVATE ${LIBCSV_INCLUDE_DIR})
    target_link_libraries(${target} PRIVATE ${LIBCSV})
  endif()
endfunction()
