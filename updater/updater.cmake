# The updater's window-free logic: command line and product rows, the
# download class, the package signature, the install steps and the update
# procedure. The window and the program are under ui/.

# Settings of the real installation, with build-time defaults.
set(VELMORA_PRODUCT_CODE "{6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F}" CACHE STRING
    "Product code of the Velmora installation (the vlm row of the updater)")
# Update packages are signed with Ed25519; the updater refuses any package
# whose signature does not verify against this public key (64 hex digits).
# Empty: the build makes a demo key pair in its own folder (never in the
# repository) and signs the local server's demo packages with it. A release
# sets this to its public key and VELMORA_UPDATE_SECRET_KEY_FILE to its secret
# key file (kept on the release machine) to have the build sign its packages.
set(VELMORA_UPDATE_PUBLIC_KEY "" CACHE STRING
    "Ed25519 public key (hex) update packages must be signed with; empty: a demo key in the build folder")
set(VELMORA_UPDATE_SECRET_KEY_FILE "" CACHE FILEPATH
    "Secret key file (hex) the build signs its update packages with, when VELMORA_UPDATE_PUBLIC_KEY is set")

# Signing and making packages: shared by the updater and the build's tool.
add_library(vm_update_signing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PackageMaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageSignature.cpp
)
target_link_libraries(vm_update_signing PUBLIC vm_platform vm_archive Qt6::Core
                                        PRIVATE PkgConfig::SODIUM)

add_executable(vm_update_pack ${CMAKE_CURRENT_LIST_DIR}/PackTool.cpp)
target_link_libraries(vm_update_pack PRIVATE vm_update_signing)

# The public key the updater is built with.
set(_vm_update_key_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(_vm_update_key_include ${_vm_update_key_dir}/UpdatePublicKey.inc)
if(VELMORA_UPDATE_PUBLIC_KEY)
  file(CONFIGURE OUTPUT ${_vm_update_key_include}
       CONTENT "#define VELMORA_UPDATE_PUBLIC_KEY \"${VELMORA_UPDATE_PUBLIC_KEY}\"\n")
  set(VELMORA_UPDATE_SIGNING_KEY "${VELMORA_UPDATE_SECRET_KEY_FILE}")
else()
  set(VELMORA_UPDATE_SIGNING_KEY ${CMAKE_BINARY_DIR}/update-signing/demo-update.secret)
  add_custom_command(OUTPUT ${_vm_update_key_include}
    COMMAND vm_update_pack keygen ${VELMORA_UPDATE_SIGNING_KEY} ${_vm_update_key_include}
    DEPENDS vm_update_pack
    COMMENT "Making the demo update signing key in the build folder" VERBATIM)
endif()

add_library(vm_updater STATIC
  ${CMAKE_CURRENT_LIST_DIR}/InstallFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductRestart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunPackage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrovDownload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateProcedure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdatePublicKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterCommandLine.cpp
  ${_vm_update_key_include}
)
target_include_directories(vm_updater PRIVATE ${_vm_update_key_dir})
target_link_libraries(vm_updater PUBLIC vm_update_signing vm_download vm_archive vm_platform
                                        Qt6::Core)
target_compile_definitions(vm_updater PRIVATE
  VELMORA_PRODUCT_CODE="${VELMORA_PRODUCT_CODE}"
  VELMORA_DEFAULT_UPDATE_HOST="${VELMORA_DEFAULT_UPDATE_HOST}"
)

# The local server's demo packages in the program folder's updates/: the
# program folder as the update and reinstall package, the engine archive as
# the engine package. The tool skips a package that is already fresh.
if(VELMORA_UPDATE_SIGNING_KEY)
  set(_vm_updates ${VELMORA_PROGRAM_DIR}/updates)
  add_custom_target(vm_update_packages ALL
    COMMAND vm_update_pack folder ${VELMORA_UPDATE_SIGNING_KEY} vlm ${PROJECT_VERSION}
            ${VELMORA_PROGRAM_DIR}
            ${_vm_updates}/vlm-updater.pkg updates debug.ini debug.log velmora-server
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_vm_updates}/vlm-updater.pkg
            ${_vm_updates}/vlm-installer.pkg
    COMMAND vm_update_pack archive ${VELMORA_UPDATE_SIGNING_KEY} lxm ${PROJECT_VERSION}
            ${VELMORA_PROGRAM_DIR}/giz/Lexomir.giz ${_vm_updates}/lxm-updater.pkg
    COMMENT "Signing the demo update packages" VERBATIM)
  add_dependencies(vm_update_packages vm_update_pack vm_updater)
  # Packed once every program and file of the program folder is in place,
  # the pictures of every window group in ui/ among them.
  function(_vm_update_packages_depend)
    get_property(pictures GLOBAL PROPERTY VM_ART_PICTURE_TARGETS)
    foreach(target velmora updater velmora-server lexomir2 vm_giz ${pictures})
      if(TARGET ${target})
        add_dependencies(vm_update_packages ${target})
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vm_update_packages_depend)
  install(DIRECTORY ${_vm_updates} DESTINATION . OPTIONAL)
endif()

# The version the build's program folder holds, against which the updater
# refuses an older package.
file(CONFIGURE OUTPUT ${VELMORA_PROGRAM_DIR}/package.version
     CONTENT "${PROJECT_VERSION}\n")
install(FILES ${VELMORA_PROGRAM_DIR}/package.version DESTINATION .)
