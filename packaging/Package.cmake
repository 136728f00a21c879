# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes
# vantel_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vantel)
set(CPACK_PACKAGE_VENDOR "The Vantel developers")
set(CPACK_PACKAGE_CONTACT "The Vantel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantel shows a picture with an animated water reflection under it and exports the animation as an animated GIF (with an HTML test page), an uncompressed AVI video or numbered BMP or JPEG pictures. vantel-export makes the same exports from the command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vantel)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linked libraries do not say: Qt's X11 platform plugin, and
# ImageMagick's metafile coder, both loaded at run time; a font with the
# menus' Chinese captions. Qt's Wayland plugin brings Qt Quick along, and the
# program runs through XWayland without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libmagickcore-6.q16-6-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTEL_HOMEPAGE_URL}")
set(CPACK_GENERATOR DEB)
include(CPack)
