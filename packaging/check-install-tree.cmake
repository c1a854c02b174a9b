# cmake -DBUILD_DIR=... -DSTAGE=... -DAPPSTREAMCLI=... -DDESKTOP_FILE_VALIDATE=... -DAPP_ID=...
#       -DPROGRAMS=zentavo,zentavo-batch -P check-install-tree.cmake
# Installs the built project under STAGE with prefix /usr, as the Debian package lays it out,
# and checks the installed tree: the metainfo's launchable is the installed desktop entry,
# whose icon is installed at every size, and the files a package must carry are there.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install into ${STAGE} failed:\n${err}")
endif()

set(root ${STAGE}/usr)
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
foreach(program IN LISTS PROGRAMS)
    if(NOT EXISTS ${root}/bin/${program})
        message(FATAL_ERROR "not installed: /usr/bin/${program}")
    endif()
endforeach()
foreach(file
        share/applications/${APP_ID}.desktop
        share/metainfo/${APP_ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/zentavo.svg
        share/doc/zentavo/copyright
        share/zentavo/translations/zentavo_en.qm
        share/zentavo/translations/zentavo_zh_CN.qm)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "not installed: /usr/${file}")
    endif()
endforeach()
# The icon at every hicolor size, each PNG of the size its folder names.
foreach(size IN LISTS ICON_SIZES)
    set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/zentavo.png)
    if(NOT EXISTS ${icon})
        message(FATAL_ERROR "not installed: /usr/share/icons/hicolor/${size}x${size}/apps/zentavo.png")
    endif()
    # A PNG's IHDR chunk holds its width and height as 4-byte big-endian numbers at offset 16.
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expected}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR zeros "8 - ${length}")
    string(REPEAT "0" ${zeros} padding)
    string(TOLOWER "${padding}${digits}${padding}${digits}" want)
    if(NOT header STREQUAL want)
        message(FATAL_ERROR "${icon}: not ${size} x ${size} pixels (IHDR ${header})")
    endif()
endforeach()
if(NOT EXISTS ${root}/share/man/man1/zentavo.1.gz AND NOT EXISTS ${root}/share/man/man1/zentavo.1)
    message(FATAL_ERROR "not installed: /usr/share/man/man1/zentavo.1(.gz)")
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/share/applications/${APP_ID}.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (exit ${rc}):\n${out}${err}")
endif()

execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --strict ${root}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "appstreamcli validate-tree:\n${out}${err}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed (exit ${rc})")
endif()
file(REMOVE_RECURSE ${STAGE})
