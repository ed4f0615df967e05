#pragma once

#include <QChart>
#include <QLocale>

// The axes of a result chart write their numbers as the German pages do: a decimal comma.
inline void UseGermanNumbers(QChart* pChart)
{
    pChart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    pChart->setLocalizeNumbers(true);
}
