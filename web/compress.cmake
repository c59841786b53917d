# Writes FILE.gz beside every file of the built page that has none or an
# older one, for servers that send a compressed copy where the browser
# accepts it. -n leaves the name and time out, so equal files give equal
# copies.
#   cmake -DWEB_DIR=... -DGZIP=... -P compress.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${WEB_DIR}/*.html ${WEB_DIR}/*.css ${WEB_DIR}/*.js ${WEB_DIR}/*.wasm ${WEB_DIR}/*.json
     ${WEB_DIR}/*.glx ${WEB_DIR}/*.txt)
foreach(file ${files})
    if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip failed on ${file}")
        endif()
    endif()
endforeach()
