# cmake --build build --target package: tavrion_<version>_amd64.deb, what cmake --install puts in
# place, under /usr. dpkg-shlibdeps works out the Depends on the libraries the programs link, as
# Debian's own packages do; the Depends written here are what the programs load at run time
# without linking it, which no tool can see.
set(TAVRION_PACKAGE_MAINTAINER "MERVATON" CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrion)
set(CPACK_PACKAGE_VENDOR MERVATON)
set(CPACK_PACKAGE_VERSION ${TAVRION_DEB_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build folder; the package carries stripped programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Soyağacı programı: aile bireyleri, akrabalıklar ve soy ağaçları")
# The summary is the Description's first line; this the text below it.
set(CPACK_PACKAGE_DESCRIPTION "Tavrion, Türkçe konuşan aileler için bir soyağacı programıdır. Kişileri anne,
baba, eş ve evlilikleriyle kaydeder; akrabaları, kuzenleri ve iki kişi
arasındaki akrabalığı gösterir; soy ağaçlarını ekranda, yazıcıda, PDF ya da
resim olarak çizer. Gömülü Firebird veritabanıyla ya da bir Firebird sunucusu
üzerinden çalışır. tavrion-cli aynı veritabanını komut satırından okur.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVRION_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Firebird's embedded engine is a plug-in of the client library; the Turkish texts of Qt's own
# dialogs and the fonts that stand in for Arial and Times New Roman are data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
# The server itself is needed only where several workstations share one database.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")

include(CPack)

# tests/packaging runs both programs, the completion script and (label slow) cpack itself into a
# folder of its own.
if(TARGET test_packaging)
  target_compile_definitions(test_packaging PRIVATE TAVRION_PATH="$<TARGET_FILE:tavrion>"
    TAVRION_CLI_PATH="$<TARGET_FILE:tavrion-cli>" TAVRION_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TAVRION_CPACK="${CMAKE_CPACK_COMMAND}")
  add_dependencies(test_packaging tavrion tavrion-cli tavrion_icons)
  if(TARGET tavrion_manpage)
    add_dependencies(test_packaging tavrion_manpage)
  endif()
endif()

# The install on a fresh Debian 12 downloads a whole system: a test only where asked for.
option(TAVRION_CLEAN_INSTALL_TEST "Test the package on a fresh Debian 12 made with debootstrap (root, network)" OFF)
if(TAVRION_TESTS AND TAVRION_CLEAN_INSTALL_TEST)
  add_test(NAME packaging.clean_install
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-package-install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(packaging.clean_install PROPERTIES LABELS "slow;install" TIMEOUT 1800)
endif()
