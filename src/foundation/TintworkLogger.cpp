/*
 * Creates the single registry lazily under _registryMutex and registers streams 0 to 3. When any
 * registration fails, the half-built registry is deleted and nullptr returned, so the next call
 * starts over. getStream makes sure the registry exists before asking MultiLogger.
 */
#include "TintworkLogger.h"

#include <QMutexLocker>

namespace ZQTW {

TintworkLogger::~TintworkLogger() = default;

TintworkLogger* TintworkLogger::getInstance()
{
    QMutexLocker locker(&_registryMutex);
    if (_instance == nullptr) {
        auto* registry = new TintworkLogger;
        _instance = registry;
        for (int id = 0; id < 4; ++id) {
            if (!registry->addStream(id, QStringLiteral("Tintwork"))) {
                delete registry;
                _instance = nullptr;
                return nullptr;
            }
        }
    }
    return dynamic_cast<TintworkLogger*>(_instance);
}

LogStream* TintworkLogger::getStream(int id)
{
    QMutexLocker locker(&_registryMutex);
    if (_instance == nullptr) {
        getInstance();
    }
    return MultiLogger::getStream(id);
}

} // namespace ZQTW
