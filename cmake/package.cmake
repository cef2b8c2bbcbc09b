# Installing and packaging the game: the program goes to bin/, its content (data/ and the font it
# draws text with) to share/axestorm/, where the program looks for it beside itself. CPack turns
# the same install into a Debian package (scripts/package.sh).
include(GNUInstallDirs)

set(AXESTORM_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The UI font copied into the installed content")

install(TARGETS axestorm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${AXESTORM_DATA_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/axestorm)
install(FILES "${AXESTORM_FONT_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/axestorm/fonts)
install(FILES "${CMAKE_SOURCE_DIR}/cmake/package/axestorm.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn by our own generator when the package is made.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(AXESTORM_ICON "${CMAKE_BINARY_DIR}/package/axestorm.png")
  add_custom_command(OUTPUT "${AXESTORM_ICON}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/package"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/icon/make_icon.py" "${AXESTORM_ICON}" 256
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/icon/make_icon.py"
    COMMENT "Drawing the game's icon")
  add_custom_target(axestorm_icon ALL DEPENDS "${AXESTORM_ICON}")
  install(FILES "${AXESTORM_ICON}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
else()
  message(WARNING "python3 was not found: the package will have no icon and its test is left out")
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "axestorm")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Axestorm")
set(CPACK_PACKAGE_CONTACT "Axestorm developers <axestorm@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player third-person action game with an axe that comes back")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "axestorm")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
# Only the game: the test and tool targets install nothing, so the whole install is the package.
include(CPack)

# Packaging takes the program as it was built: scripts/package.sh builds first, and the package
# test reuses the tested binary instead of rebuilding the tree under CTest.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(AXESTORM_TESTS AND Python3_Interpreter_FOUND)
  add_test(NAME app/package_install
           COMMAND "${CMAKE_SOURCE_DIR}/tests/app/package_install.sh" "${CMAKE_CPACK_COMMAND}"
                   "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  set_tests_properties(app/package_install PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: " TIMEOUT 300)
endif()
