#pragma once
// Photographs as the person card stores them: scaled down to a bounded size and kept as a
// 24-bit Windows bitmap, whatever file they came from.
#include <QByteArray>
#include <QImage>
#include <QString>

// The longest side a photograph keeps; larger ones are scaled down to it, so that a database
// of photographs stays small.
inline constexpr int kMaxPictureSide = 1024;

// The picture scaled down, proportions kept, until neither side exceeds maxSide; a smaller one
// is returned as it is.
QImage FitPicture(const QImage& image, int maxSide = kMaxPictureSide);

// The picture as the bytes of a BMP file, scaled down to kMaxPictureSide on its long side.
QByteArray PictureBmpBytes(const QImage& image);

// A picture file of any format Qt reads (JPEG, GIF, BMP, PNG), decoded at most at
// kMaxPictureSide, transparent pixels white, as PictureBmpBytes gives it. Empty, with *error
// set, when the file cannot be read as a picture.
QByteArray LoadPhotoAsBmp(const QString& file, QString* error);
