#pragma once
// The family as one web page that needs nothing but a browser: the data, the style and a small
// script of its own in a single file. The page fetches nothing: a content policy in the file
// forbids it, so even a name that looked like an address could not make a request.
#include <QByteArray>
#include <QString>

// The whole page around the data of BuildShareJson. title goes into <title>, escaped.
QByteArray BuildSharePage(const QByteArray& json, const QString& title);

// A stored photograph as the page shows it: scaled down to maxSide on its long side, as JPEG in a
// data: address. Empty when the bytes are no picture.
QString SharePhotoAddress(const QByteArray& stored, int maxSide = 240);

// Text made safe between HTML tags and inside attribute values.
QString EscapeHtml(const QString& text);
