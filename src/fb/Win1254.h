#pragma once
// The connection character set is WIN1254; text crosses the boundary here, and a character the
// database cannot hold is a database failure like any other.
#include "core/Win1254.h"
#include "fb/FbError.h"

namespace fb {

// Throws fb::Error naming the first character that Windows-1254 cannot hold.
inline QByteArray toDatabaseText(const QString& text)
{
    try {
        return toWin1254(text);
    } catch (const EncodingError& e) {
        throw Error(e.text());
    }
}

} // namespace fb
