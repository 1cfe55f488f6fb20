<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Customization</name>
    <message>
        <location filename="../src/foundation/Customization.cpp" line="9"/>
        <source>TandrelStudio</source>
        <translation>TandrelStudio</translation>
    </message>
</context>
<context>
    <name>Kelm2CalibrationStatus</name>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="35"/>
        <source>Error calling PreCalibration setting to laptop.</source>
        <translation>Fehler beim Setzen der Vorkalibrierung am Laptop.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="37"/>
        <source>Error calling PostCalibration setting to laptop.</source>
        <translation>Fehler beim Setzen der Nachkalibrierung am Laptop.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="39"/>
        <source>Error storing BackLight.</source>
        <translation>Fehler beim Speichern der Hintergrundbeleuchtung.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="41"/>
        <source>Error restoring Backlight</source>
        <translation>Fehler beim Wiederherstellen der Hintergrundbeleuchtung</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="43"/>
        <source>Error setting laptop to calibration level.</source>
        <translation>Fehler beim Einstellen des Laptops auf die Kalibrierstufe.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="45"/>
        <source>Error Turning on laptop notifications.</source>
        <translation>Fehler beim Einschalten der Laptop-Benachrichtigungen.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="47"/>
        <source>Error Turning off laptop notifications.</source>
        <translation>Fehler beim Ausschalten der Laptop-Benachrichtigungen.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="48"/>
        <source>Error getting LID status.</source>
        <translation>Fehler beim Lesen des Deckelstatus.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="50"/>
        <source>Error getting Activity updates.</source>
        <translation>Fehler beim Lesen der Aktivitätsmeldungen.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="52"/>
        <source>Error setting Calibration init.</source>
        <translation>Fehler beim Initialisieren der Kalibrierung.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="54"/>
        <source>Error exiting Calibration</source>
        <translation>Fehler beim Beenden der Kalibrierung</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="56"/>
        <source>Error start Calibration</source>
        <translation>Fehler beim Starten der Kalibrierung</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="58"/>
        <source>Error measurement start</source>
        <translation>Fehler beim Messbeginn</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="59"/>
        <source>Error measurement end</source>
        <translation>Fehler beim Messende</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="61"/>
        <source>Error trying to connect to measurement device. Please call technical Support.</source>
        <translation>Fehler beim Verbinden mit dem Messgerät. Bitte wenden Sie sich an den technischen Support.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="64"/>
        <source>Error with measurement data. Please check your display patches measurements.</source>
        <translation>Fehler in den Messdaten. Bitte prüfen Sie die Messungen der Bildschirmfelder.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="67"/>
        <source>AC power was interrupted during calibration. Please ensure your laptop remains plugged in during calibration.</source>
        <translation>Die Stromversorgung wurde während der Kalibrierung unterbrochen. Bitte lassen Sie den Laptop während der Kalibrierung am Netz.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="71"/>
        <source>The laptop entered Suspend mode during calibration. Please ensure your battery is charged and the laptop is plugged in.</source>
        <translation>Der Laptop ist während der Kalibrierung in den Ruhezustand gewechselt. Bitte laden Sie den Akku und schließen Sie den Laptop ans Netz an.</translation>
    </message>
    <message>
        <location filename="../src/foundation/Kelm2CalibrationStatusMapper.cpp" line="75"/>
        <source>Lid opened during measurement. Please ensure the laptop remains closed during calibration.</source>
        <translation>Der Deckel wurde während der Messung geöffnet. Bitte lassen Sie den Laptop während der Kalibrierung geschlossen.</translation>
    </message>
</context>
<context>
    <name>Logger</name>
    <message>
        <location filename="../src/foundation/Logger.cpp" line="62"/>
        <source>%1 Failed to create logger at %2</source>
        <translation>%1 konnte das Protokoll in %2 nicht anlegen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="215"/>
        <source>DISPLAY%1</source>
        <translation>BILDSCHIRM%1</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="216"/>
        <source>Display %1</source>
        <translation>Bildschirm %1</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="228"/>
        <source>Launch Tandrel Screen...</source>
        <comment>MenuItem</comment>
        <translation>Tandrel Screen starten...</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="230"/>
        <source>Launch Lumetrica...</source>
        <comment>MenuItem</comment>
        <translation>Lumetrica starten...</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="232"/>
        <source>Launch LumetricaClassic...</source>
        <comment>MenuItem</comment>
        <translation>LumetricaClassic starten...</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="234"/>
        <source>Launch Tandrel Brisa...</source>
        <comment>MenuItem</comment>
        <translation>Tandrel Brisa starten...</translation>
    </message>
    <message>
        <location filename="../src/foundation/AppModel.cpp" line="236"/>
        <source>&amp;Profile my Display...</source>
        <comment>MenuItem</comment>
        <translation>Bildschirm &amp;profilieren...</translation>
    </message>
</context>
</TS>
