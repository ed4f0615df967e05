#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Pictures the tutor shows from the folder "image" of the program folder.

// A header picture ("Results.jpg", "Pupil.jpg", ...), loaded once and kept for the run.
// Never null: a picture that cannot be loaded is an empty image.
const QImage* TvkHeaderPicture(const QString& strFileName);

// Drops the loaded header pictures (tests that switch program folders).
void TvkClearHeaderPictures();

// The button bitmaps: ten images of 42 x 35 pixels side by side, mask colour RGB 192,192,192.
inline constexpr int kTvkButtonBitmap138 = 138;
inline constexpr int kTvkButtonBitmap4009 = 4009;
inline constexpr int kTvkButtonIconWidth = 42;
inline constexpr int kTvkButtonIconHeight = 35;

// The file of a button bitmap in "image": "buttons138.png", "buttons4009.png".
QString TvkButtonBitmapFile(int nBitmap);

// Image nIndex of a button bitmap as an icon; an empty icon when the bitmap is missing.
QIcon TvkButtonIcon(int nBitmap, int nIndex);
