#pragma once

class CtvkFramePage;
class QImage;

// Keeps a page at least as wide as its header band needs: the title in the title font and the
// header picture beside it. Called from the page constructors, so that the sheet is sized for
// its widest page before it shows.
void FitPageToTitle(CtvkFramePage* pPage, unsigned nTitleId, const QImage* pHeaderPicture);
