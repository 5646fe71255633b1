# Installs the app as a desktop program (cmake --install build --prefix P) and packs the same
# files as a Debian package (scripts/package, cpack -G DEB):
#   P/bin/addon-catalogue                          the program; it finds its assets at
#   P/share/addon-catalogue/                       ../share/addon-catalogue from itself
#   P/share/applications/<app id>.desktop          the menu entry
#   P/share/icons/hicolor/*/apps/<app id>.*        the icon, drawn by tools/make_assets
#   P/share/metainfo/<app id>.metainfo.xml         the software-centre description
#   P/share/mime/packages/<app id>.xml             the content files' types
#   P/share/man/man1/<program>.1.gz                made from each program's --help
if(NOT TARGET addon-catalogue)
  return()
endif()
include(GNUInstallDirs)

set(ADDON_APP_ID io.github.addoncatalogue.AddonCatalogue)
set(ADDON_RELEASE_DATE 2027-01-01)
set(ADDON_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(ADDON_PACKAGING_BUILD ${PROJECT_BINARY_DIR}/packaging)
set(ADDON_INSTALLED_ASSETS ${CMAKE_INSTALL_DATADIR}/addon-catalogue)
set(ADDON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/addon-catalogue)
# cpack's install step builds nothing (it would build every test program first, and race a
# test run that packs the tree); scripts/package builds install-files before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Umask-proof: the package's folders are 755 whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(addon_programs addon-catalogue)
if(TARGET addon-bucket)
  list(APPEND addon_programs addon-bucket)
endif()
install(TARGETS ${addon_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The installed settings name the packager's bucket; the source asset names the local server
# that scripts/run starts, and stays the default.
file(READ ${ADDON_ASSETS_DIR}/settings/bucket.json addon_bucket_json)
string(JSON addon_source_bucket_url GET "${addon_bucket_json}" BucketURL)
set(ADDON_BUCKET_URL "${addon_source_bucket_url}" CACHE STRING
  "The content bucket's address written into the installed settings/bucket.json")
if(NOT ADDON_BUCKET_URL MATCHES "^https?://[^\" \\\\]+$")
  message(FATAL_ERROR "ADDON_BUCKET_URL must be an http:// or https:// address without spaces, "
    "quotes or backslashes, not '${ADDON_BUCKET_URL}'")
endif()
file(CONFIGURE OUTPUT ${ADDON_PACKAGING_BUILD}/bucket.json
  CONTENT "{\"BucketURL\": \"@ADDON_BUCKET_URL@\"}\n" @ONLY)

# The same asset set the build runs on, without the notes for authors; the sample bucket lives
# in the build folder only and is never installed.
install(DIRECTORY ${ADDON_ASSETS_DIR}/ DESTINATION ${ADDON_INSTALLED_ASSETS}
  PATTERN "*.md" EXCLUDE
  REGEX "/settings/bucket\\.json$" EXCLUDE)
install(FILES ${ADDON_PACKAGING_BUILD}/bucket.json DESTINATION ${ADDON_INSTALLED_ASSETS}/settings)

install(FILES ${ADDON_PACKAGING_SOURCE}/${ADDON_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${ADDON_PACKAGING_SOURCE}/${ADDON_APP_ID}.metainfo.xml.in
  ${ADDON_PACKAGING_BUILD}/${ADDON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ADDON_PACKAGING_BUILD}/${ADDON_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${ADDON_PACKAGING_SOURCE}/icons/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${ADDON_APP_ID}.png)
endforeach()
install(FILES ${ADDON_PACKAGING_SOURCE}/icons/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ADDON_APP_ID}.svg)
install(FILES ${ADDON_PACKAGING_SOURCE}/${ADDON_APP_ID}.mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${ADDON_APP_ID}.xml)

# Debian wants the copyright and a changelog beside every package's files, the changelog and the
# manual pages compressed. The changelog is made when configuring, the pages each time a program
# is linked, so that `cmake --install` works after any build of the programs.
find_program(ADDON_HELP2MAN help2man)
find_program(ADDON_GZIP gzip REQUIRED)
install(FILES ${ADDON_PACKAGING_SOURCE}/copyright DESTINATION ${ADDON_DOC_DIR})
configure_file(${ADDON_PACKAGING_SOURCE}/changelog.in ${ADDON_PACKAGING_BUILD}/changelog @ONLY)
execute_process(COMMAND ${ADDON_GZIP} -9nkf ${ADDON_PACKAGING_BUILD}/changelog
  RESULT_VARIABLE addon_gzip_status)
if(NOT addon_gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${ADDON_PACKAGING_BUILD}/changelog")
endif()
install(FILES ${ADDON_PACKAGING_BUILD}/changelog.gz DESTINATION ${ADDON_DOC_DIR})

if(NOT ADDON_HELP2MAN)
  message(WARNING "help2man is missing (scripts/install-deps installs it): no manual pages")
  set(addon_manual_pages "")
else()
  set(addon_manual_pages ${addon_programs})
endif()
foreach(program ${addon_manual_pages})
  set(page ${ADDON_PACKAGING_BUILD}/man/${program}.1)
  set(write_page ${CMAKE_COMMAND} -DHELP2MAN=${ADDON_HELP2MAN} -DGZIP=${ADDON_GZIP}
    -DPROGRAM=$<TARGET_FILE:${program}> -DOUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake)
  get_target_property(program_dir ${program} SOURCE_DIR)
  if(program_dir STREQUAL PROJECT_SOURCE_DIR)
    # Written whenever the program links, so an install works after building it alone.
    add_custom_command(TARGET ${program} POST_BUILD COMMAND ${write_page}
      COMMENT "Writing the manual page of ${program} from its --help" VERBATIM)
  else()
    # A post-build step must live beside its target; a program of another folder gets its page
    # from a step of the default build instead.
    add_custom_command(OUTPUT ${page}.gz COMMAND ${write_page} DEPENDS ${program}
      COMMENT "Writing the manual page of ${program} from its --help" VERBATIM)
    add_custom_target(man-page-${program} ALL DEPENDS ${page}.gz)
    list(APPEND addon_programs man-page-${program})
  endif()
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# Everything an install needs built (scripts/package builds this).
add_custom_target(install-files DEPENDS ${addon_programs})

# The Debian package: dependencies from the linked shared libraries, plus the files that are
# opened at run time rather than linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME addon-catalogue)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Add-on Catalogue developers <addon-catalogue@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browse and download add-ons for a game")
# The synopsis comes from the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Add-on Catalogue shows a catalogue of add-ons, worlds, skins and shaders
from a content server as one scrolling list of cards, with a page per item
(screenshots, description, supported game versions) and a download that
hands the file to the game. In English, Russian, Portuguese and Spanish.")
# Not "games": that section is for the games themselves, in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default face is read from the Debian font path; downloads are handed to xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
