# Start-up: environment and folders, installation upkeep, version check and
# the start-up sequence; and the packed archives the installation brings.
add_library(vm_environment STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderNotices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerTrust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallUpkeep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFolderReset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseOwner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupSequence.cpp
  # debug.log also tells what a start found of an interrupted update.
  ${CMAKE_SOURCE_DIR}/account/DownloadLog.cpp
)
target_link_libraries(vm_environment PUBLIC vm_startup vm_settings vm_requests vm_process vm_archive
                                            Qt6::Gui)
target_compile_definitions(vm_environment PRIVATE
  VELMORA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  VELMORA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  VELMORA_VERSION_REVISION=${PROJECT_VERSION_TWEAK}
)

# The updater's version, read when its copy under the base folder is refreshed.
file(CONFIGURE OUTPUT ${VELMORA_PROGRAM_DIR}/updater.version
     CONTENT "${PROJECT_VERSION}\n" NEWLINE_STYLE CRLF)
install(FILES ${VELMORA_PROGRAM_DIR}/updater.version DESTINATION .)

# The packed archives (giz/vlmdata.giz, giz/Lexomir.giz), made by vm_gizbuild.
add_executable(vm_gizbuild ${CMAKE_CURRENT_LIST_DIR}/GizBuilder.cpp)
target_link_libraries(vm_gizbuild PRIVATE vm_archive)

# vm_giz_add(<archive> <name> <source> [DEPENDS <targets or files>...])
# Puts a file into archive "vlmdata" (unpacked into the data folder) or
# "Lexomir" (unpacked into the engine folder) under <name>, replacing an
# earlier entry of that name. <source> is a file (generator expressions such
# as $<TARGET_FILE:...> allowed; an owner-executable file stays a program) or
# schema:<file.sql> for an empty SQLite database made from that schema.
function(vm_giz_add archive name source)
  cmake_parse_arguments(G "" "" "DEPENDS" ${ARGN})
  get_property(entries GLOBAL PROPERTY VM_GIZ_${archive}_ENTRIES)
  set(kept)
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "${name}=" at)
    if(NOT at EQUAL 0)
      list(APPEND kept "${entry}")
    endif()
  endforeach()
  list(APPEND kept "${name}=${source}")
  set_property(GLOBAL PROPERTY VM_GIZ_${archive}_ENTRIES "${kept}")
  if(source MATCHES "^schema:(.*)$")
    set_property(GLOBAL APPEND PROPERTY VM_GIZ_${archive}_DEPENDS "${CMAKE_MATCH_1}")
  else()
    set_property(GLOBAL APPEND PROPERTY VM_GIZ_${archive}_DEPENDS "${source}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VM_GIZ_${archive}_DEPENDS ${G_DEPENDS})
endfunction()

set(_vm_dbver ${CMAKE_CURRENT_BINARY_DIR}/giz/dbver.set)
file(CONFIGURE OUTPUT ${_vm_dbver} CONTENT "20140302-2047\n" NEWLINE_STYLE CRLF)
vm_giz_add(vlmdata Velmora.mdb schema:${CMAKE_CURRENT_LIST_DIR}/schema/Velmora.sql)
vm_giz_add(vlmdata dbver.set ${_vm_dbver})
vm_giz_add(Lexomir data/err4list.mdb schema:${CMAKE_CURRENT_LIST_DIR}/schema/err4list.sql)

# Runs once every folder has added its files: packs each archive into the
# program folder's giz/ and installs it there.
function(_vm_make_giz_archives)
  set(outputs)
  foreach(archive vlmdata Lexomir)
    get_property(entries GLOBAL PROPERTY VM_GIZ_${archive}_ENTRIES)
    get_property(depends GLOBAL PROPERTY VM_GIZ_${archive}_DEPENDS)
    set(output ${VELMORA_PROGRAM_DIR}/giz/${archive}.giz)
    add_custom_command(OUTPUT ${output}
      COMMAND vm_gizbuild ${output} ${entries}
      DEPENDS vm_gizbuild ${depends}
      COMMENT "Packing giz/${archive}.giz" VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(vm_giz ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION giz)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vm_make_giz_archives)
