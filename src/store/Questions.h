#pragma once

#include <QString>

namespace velmora {

// The two questions the store's own widgets ask (the navigator's delete
// question and a refused edit). The program's port to the user offers them;
// the store knows nothing more of it.
class Questions {
public:
    virtual ~Questions() = default;
    virtual void message(const QString& text, const QString& caption) = 0;
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
};

} // namespace velmora
