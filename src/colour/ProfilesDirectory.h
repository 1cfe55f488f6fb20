#pragma once

#include <QString>

// The process-wide holder of the working profiles' paths. The four CMYK variants are handed out
// from the application-data folder, copied there on first use.
class ProfilesDirectory
{
public:
    static const char* const LAB_PROFILE;
    static const char* const RGB_PROFILE;
    static const char* const CMYK_PROFILE;
    static const char* const XYZ_PROFILE;
    static const char* const LAB_PREVIEW_PROFILE;
    static const char* const CMYK_PREVIEW_PROFILE;
    static const char* const LINEAR_DISPLAY_PROFILE;
    static const char* const CMYK_1_PROFILE;
    static const char* const CMYK_2_PROFILE;
    static const char* const CMYK_3_PROFILE;
    static const char* const CMYK_4_PROFILE;
    static const char* const PROFILE_FOLDER_NAME;

    // Made on the first call and kept until the process ends.
    static ProfilesDirectory* getInstance();

    virtual ~ProfilesDirectory();

    QString getCMYKPlus1ProfilePath();
    QString getCMYKPlus2ProfilePath();
    QString getCMYKPlus3ProfilePath();
    QString getCMYKPlus4ProfilePath();

    // The four CMYK variants from the application-data folder; empty when the copy there failed.
    // Copies fileName from the application profile folder to destination unless a file is there; false
    // when no file is at destination afterwards.
    bool copyIfNotFound(QString const& destination, QString const& fileName);

    // The profile in use for a display, empty (and logged) when there is none.
    QString getCurrentProfilePath(int displayIndex);

    QString appDataProfilePath() const;
    QString applicationProfilePath() const;

    QString getLabProfilePath() const { return m_lab; }
    QString getRgbProfilePath() const { return m_rgb; }
    QString getCMYKProfilePath() const { return m_cmyk; }
    QString getXYZProfilePath() const { return m_xyz; }
    QString getLabPreviewProfilePath() const { return m_labPreview; }
    QString getCMYKPreviewProfilePath() const { return m_cmykPreview; }
    QString getLinearDisplayProfilePath() const { return m_linearDisplay; }

private:
    ProfilesDirectory();
    QString variantPath(QString const& destination, const char* fileName);

    QString m_lab;
    QString m_rgb;
    QString m_cmyk;
    QString m_cmyk1;
    QString m_cmyk2;
    QString m_cmyk3;
    QString m_cmyk4;
    QString m_xyz;
    QString m_labPreview;
    QString m_cmykPreview;
    QString m_linearDisplay;
};
