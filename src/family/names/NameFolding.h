#pragma once
// The one folding of Turkish names for comparing them: "ŞÜKRÜ IŞIK", "Şükrü Işık" and "sukru isik"
// fold alike. Every place that asks whether two names are the same person's uses it.
#include <QString>

// Lower case by Turkish rules (İ→i, I→ı), then ı→i, ş→s, ğ→g, ç→c, ö→o, ü→u, â→a, î→i, û→u;
// punctuation dropped, blanks collapsed to single spaces, trimmed.
QString FoldTurkishName(const QString& text);
