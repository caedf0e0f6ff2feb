#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>

namespace platform {

// Pictures of 16 x 16 pixels, numbered from 1. Each picture is read from the program's
// resources the first time it is asked for; "name.png" comes with "name@2x.png", read only
// where the screen's pixel ratio is above 1.
class ImageList {
public:
    explicit ImageList(QStringList resourcePaths);

    int count() const { return int(m_paths.size()); }
    QIcon picture(int index) const;

private:
    QStringList m_paths;
    mutable QList<QIcon> m_icons;
};

} // namespace platform
