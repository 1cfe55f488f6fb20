#pragma once

#include <QObject>
#include <QString>

class MatrixXMLParser;

// Decides which correction matrix a display uses: the one stored in its record, else the one the
// display-technology list gives for its key.
class DeviceMatrixSelector : public QObject
{
    Q_OBJECT

public:
    // Takes the list's process-wide holder (made and loaded on first use); does not own it.
    explicit DeviceMatrixSelector(QObject* parent = nullptr);
    // Over a given list holder, not owned.
    DeviceMatrixSelector(MatrixXMLParser* parser, QObject* parent = nullptr);

    // For a display's record (its field calibrationMatrix) and its display key.
    template <typename Record>
    QString getSelectMatrix(Record const& record, QString const& displayKey) const
    {
        return selectMatrix(record.calibrationMatrix, displayKey);
    }

    // The stored matrix when it is not empty (a blank counts as set); else the list's answer.
    QString selectMatrix(QString const& storedMatrix, QString const& displayKey) const;

private:
    MatrixXMLParser* mParser;
};
