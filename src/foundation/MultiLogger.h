#pragma once

#include <QRecursiveMutex>
#include <QString>

#include <map>
#include <vector>

class LogStream;

// Registry of numbered log streams. It owns the streams it creates; a removed stream stays alive
// because holders keep their pointer.
class MultiLogger
{
public:
    virtual ~MultiLogger();

    static MultiLogger* getInstance();
    static LogStream* getStream(int id);

    virtual bool addStream(int id, const QString& name);
    virtual bool queryStream(std::vector<LogStream*>& streams);
    virtual bool deleteStream(int id);
    // Only when no holder of a stream pointer remains.
    virtual bool deleteAllStreams();

protected:
    MultiLogger() = default;

    static MultiLogger* _instance;
    static std::map<int, LogStream*> _streams;
    // Guards _instance and _streams; recursive so that creating a registry can add its streams.
    static QRecursiveMutex _registryMutex;
};
