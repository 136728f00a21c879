// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

#include <optional>

// The tool bar's button pictures, made from its plain images with the
// core's pixel effects and precomputed against the button-face colour.
namespace vantel {

// Images of one size; transparent pixels are the ground the button shows.
using ImageList = QList<QImage>;

// The pictures of disabled buttons: each image turned grey and then washed
// percent of the way toward backColor; its ground (transparent pixels and
// pixels within 7 of KeyColor on every channel) is fully transparent. Every
// other pixel is opaque, except where it comes out exactly backColor.
// No list when the pictures cannot be made (out of memory).
std::optional<ImageList> MakeDisabledImages(const ImageList& source, QColor backColor, int percent);

// The pictures of enabled buttons: each image over a soft shadow of its own
// shape, 1 pixel right and down, blurred, darkening backColor by percent at
// most. Ground and unshadowed pixels are transparent. No list when percent
// lies outside 0..100 or the pictures cannot be made.
std::optional<ImageList> MakeShadowImages(const ImageList& source, QColor backColor, int percent);

// The icons of the three tool buttons, in the order of ToolImage: the
// shadowed picture for the Normal mode and the grey one for Disabled, at
// device pixel ratios 1 and 2, against buttonFace. Where a builder fails the
// icon keeps the plain image for that mode (Qt's own greying for Disabled).
QList<QIcon> MakeToolBarIcons(QColor buttonFace);

}  // namespace vantel
