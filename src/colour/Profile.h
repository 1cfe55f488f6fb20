#pragma once

#include "ZqColor.h"
#include "ZqTypes.h"

#include <QMap>
#include <QString>

class CxfIO;
class LogStream;

// One ICC profile file opened through the colour library: its metadata dictionary and its
// embedded CxF3 document.
class Profile
{
public:
    Profile();
    virtual ~Profile();

    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Opens path; what was read of an earlier profile is forgotten.
    virtual bool open(QString const& path);
    // Whether the metadata has key with a value equal to value, ignoring case.
    virtual bool contains(QString const& key, QString const& value);
    virtual void appendToDictTag(QMap<QString, QString> const& entries);
    virtual QMap<QString, QString> dictionaryTag() const;
    virtual ZqProfileParams* getProfileParamsRef() const;
    virtual ZqProfile* getProfileRef() const;
    virtual bool getColorSpace(ZqColorSpace& space);
    virtual QString getProfileName() const;
    virtual bool hasAmbientLightSmartControl();
    virtual bool getAmbient(double& lux);
    virtual void releaseProfileReference();
    virtual void getAttachedMetadata();
    virtual bool readCxfStream();

protected:
    void logError(QString const& location, QString const& text) const;

    ZqProfile* m_profile = nullptr;
    ZqProfileParams* m_params = nullptr;
    QMap<QString, QString> m_dictionary;
    CxfIO* m_cxf = nullptr;
    LogStream* m_stream = nullptr;
    bool m_metadataRead = false;
    bool m_cxfRead = false;
    QString m_name;
};
