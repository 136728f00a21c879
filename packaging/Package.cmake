# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes
# vantel_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vantel)
set(CPACK_PACKAGE_VENDOR "${VANTEL_RIGHTS_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${VANTEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTEL_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The lines of the package's long description (at most 80 characters each).
set(CPACK_PACKAGE_DESCRIPTION [[
Vantel shows a picture with its mirror image under it, rippled by a moving
wave, and exports the animation: as numbered BMP or JPEG pictures, an
animated GIF of 16 to 256 colours, an uncompressed AVI video, an MP4 (H.264)
or WebM (VP9) video, or an animated WebP or APNG picture, with a small HTML
page that shows the GIF, video, WebP or APNG in a browser.
.
It sets the reflection's height, the number of frames, the ripple mode and
length and the speed, and opens BMP, JPEG, PNG, GIF, TIFF, Targa, Photoshop
and other picture files. The command vantel-export makes the same exports
without a window, for scripts.]])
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
