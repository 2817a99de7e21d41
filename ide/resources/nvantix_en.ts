<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Dialog</name>
    <message>
        <source>Ausgabefenster</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Konfigurieren Sie in diesem Fenster durch Diagnose-Modus an/aus, ob Sie nur einige oder alle Meldungen des Compilers und des Fitters im Ausgabefenster sehen wollen.</source>
        <translation>By Diagnostic modeoff/ on you may configure the output of compilation and fitting to display some or all messages inside the output window</translation>
    </message>
    <message>
        <source>Textausgaben</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Diagnose-Modus</source>
        <translation>Diagnostic mode</translation>
    </message>
    <message>
        <source>Fenster zur Konfiguration der Meldungen im Ausgaben-Fenster</source>
        <translation>Window for conguration of messages inside the output window</translation>
    </message>
    <message>
        <source>Sie können durch Anwahl des Diagnose-Modus die gesamten Meldungen während des Compiler- und des Fitter-Laufs im Ausgabe-Fenster sichtbar machen.</source>
        <translation>By choosing the diagnositc mode, all messages during compilation and fitting are displayed in the output window.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Projektinformationen</source>
        <translation>Project information</translation>
    </message>
    <message>
        <source>Übersicht zum Projekt, generiert aus dem Verzeichnis</source>
        <translation>Overview of current project, generated from directory</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Frei editierbare Projektbeschreibung zur Dokumentation</source>
        <translation>Free editable project description for documentation</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Compilieren/Programmieren</source>
        <translation>Compile/Program</translation>
    </message>
    <message>
        <source>Bibliothek</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Symbolleisten</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>toolBar</translation>
    </message>
    <message>
        <source>Gerätemanager</source>
        <translation>Device Manager</translation>
    </message>
    <message>
        <source>Steuerung hinzufügen</source>
        <translation>Add PLC</translation>
    </message>
    <message>
        <source>Steuerung entfernen</source>
        <translation>Delete PLC</translation>
    </message>
    <message>
        <source>Prozess-Ansicht</source>
        <translation>Process Window</translation>
    </message>
    <message>
        <source>Starten des Compilier- oder Programmiervorgangs</source>
        <translation>Starting the compiler or programmer</translation>
    </message>
    <message>
        <source>Compilieren</source>
        <translation>Compile</translation>
    </message>
    <message>
        <source>Fitten</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Steuerung programmieren</source>
        <translation>Program PLC</translation>
    </message>
    <message>
        <source>Ausgabefenster</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Anzeige der Meldungen von Compiler, Fitter und Programmer</source>
        <translation>Messages of compiler, fitter and programmer</translation>
    </message>
    <message>
        <source>Boolsche Gleichungen</source>
        <translation>Boolean equations</translation>
    </message>
    <message>
        <source>I/O-Belegung</source>
        <translation>I/O Assignments</translation>
    </message>
    <message>
        <source>Netzwerk Information</source>
        <translation>Network information</translation>
    </message>
    <message>
        <source>TorvaneNet Info</source>
        <translation>TorvaneNet Info</translation>
    </message>
    <message>
        <source>Eingabevariablen</source>
        <translation>Input variables</translation>
    </message>
    <message>
        <source>Ausgabevariablen</source>
        <translation>Output variables</translation>
    </message>
    <message>
        <source>Fehlermeldungen</source>
        <translation>Error messages</translation>
    </message>
    <message>
        <source>Neues Projekt ...</source>
        <translation>New project ...</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt öffnen</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Steuerung ...</source>
        <translation>New PLC ...</translation>
    </message>
    <message>
        <source>Steuerung öffnen</source>
        <translation>Open PLC</translation>
    </message>
    <message>
        <source>Steuerung speichern</source>
        <translation>Save PLC</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung speichern unter ...</source>
        <translation>Save PLC as ...</translation>
    </message>
    <message>
        <source>Projekt schließen</source>
        <translation>Close project</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken ...</source>
        <translation>Print ...</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Alt+F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschneiden</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation>Mark all</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchen ...</source>
        <translation>Find ...</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startet die Simulation eines Steuerungsprogramms</source>
        <translation>Starts the simulation of a PLC program</translation>
    </message>
    <message>
        <source>Shift+F12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibliotheksinhalt ...</source>
        <translation>Content of library ...</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Prozess</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Boolsche Funktionen</source>
        <translation>Boolean functions</translation>
    </message>
    <message>
        <source>TorvaneNet Information</source>
        <translation>TorvaneNet information</translation>
    </message>
    <message>
        <source>Ausgabefenster ein/aus</source>
        <translation>Output window on/off</translation>
    </message>
    <message>
        <source>Ausgabefenster konfigurieren</source>
        <translation>Configure output window</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe anzeigen</source>
        <translation>Display help</translation>
    </message>
    <message>
        <source>Shift+F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über ...</source>
        <translation>About ...</translation>
    </message>
</context>
<context>
    <name>Searcher</name>
    <message>
        <source>Ersetzungen</source>
        <translation>Replacements</translation>
    </message>
    <message>
        <source>%1 Textstellen ersetzt!</source>
        <translation>%1 matches replaced.</translation>
    </message>
</context>
<context>
    <name>SearchnReplace</name>
    <message>
        <source>Suchen und Ersetzen</source>
        <translation>Find and replace</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Suchtext</source>
        <translation>Searching text</translation>
    </message>
    <message>
        <source>Ersatztext</source>
        <translation>Replace text</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>normale Suche</source>
        <translation>Normal search</translation>
    </message>
    <message>
        <source>Reguläre Ausdrücke</source>
        <translation>Regular expressions</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Vorwärts</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Rückwärts</source>
        <translation>Backwards</translation>
    </message>
    <message>
        <source>Groß-/Kleinschreibung</source>
        <translation>Case sensitive</translation>
    </message>
    <message>
        <source>Ganzes Wort</source>
        <translation>Whole word</translation>
    </message>
    <message>
        <source>nächstes Suchen</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Alle Ersetzen</source>
        <translation>Replace all</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>mywindow</name>
    <message>
        <source>Lauf abbrechen</source>
        <translation>Cancel run</translation>
    </message>
    <message>
        <source>Beendet den laufenden Compiler, Fitter, Simulator oder das laufende Programmierwerkzeug</source>
        <translation>Ends the running compiler, fitter, simulator or programming tool</translation>
    </message>
    <message>
        <source>Der Fitter läuft noch.

Soll der Lauf abgebrochen und das Programm beendet werden?</source>
        <translation>The fitter is still running.

End the run and quit the program?</translation>
    </message>
    <message>
        <source>Der Simulator läuft noch.

Soll der Lauf abgebrochen und das Programm beendet werden?</source>
        <translation>The simulator is still running.

End the run and quit the program?</translation>
    </message>
    <message>
        <source>Programm auf Steuerung testen</source>
        <translation>Test program on PLC</translation>
    </message>
    <message>
        <source>Es wurde nicht neu übersetzt. Soll das alte Programmierfile (XSVF-Datei) benutzt werden?</source>
        <translation>No re-compiling has been done. Shall the former program-file (XSVF-file) be used?</translation>
    </message>
    <message>
        <source>Es wurde nicht neu übersetzt. Soll das alte Programmierfile (BIN-Datei) benutzt werden?</source>
        <translation>No re-compiling has been done. Shall the former program-file (Bin-file) be used?</translation>
    </message>
    <message>
        <source>Programmierfile</source>
        <translation>Programming file</translation>
    </message>
    <message>
        <source>Alte Datei benutzen</source>
        <translation>Use former file</translation>
    </message>
    <message>
        <source>Neu übersetzen</source>
        <translation>Re-compile</translation>
    </message>
    <message>
        <source>Test Programm</source>
        <translation>Testing program</translation>
    </message>
    <message>
        <source>Die Funktion Programm auf Steuerung testen steht aktuell für die KQ7, KQ7A, KQ7B und KQ7C nicht zur Verfügung!

Bitte wählen Sie Steuerung programmieren.</source>
        <translation>The function for testing a program is not available for KQ7, KQ7A, KQ7B and KQ7C at the moment.

Please select PLC programming.</translation>
    </message>
    <message>
        <source>Programmierfile wird erzeugt ...</source>
        <translation>Generating the programming file ...</translation>
    </message>
    <message>
        <source>Fehler: Programm nicht vorhanden: %1</source>
        <translation>Error: program not found: %1</translation>
    </message>
    <message>
        <source>Programm abgebrochen!</source>
        <translation>Program aborted!</translation>
    </message>
    <message>
        <source>Das Programmierfile konnte nicht erzeugt werden!</source>
        <translation>The programming file could not be generated!</translation>
    </message>
    <message>
        <source>Programmierfile erzeugt.</source>
        <translation>Programming file generated.</translation>
    </message>
    <message>
        <source>Steuerung programmieren</source>
        <translation>Program PLC</translation>
    </message>
    <message>
        <source>Das Testprogramm wurde nicht geladen!</source>
        <translation>The test program has not been loaded!</translation>
    </message>
    <message>
        <source>Die Steuerung wurde nicht programmiert!</source>
        <translation>The PLC has not been programmed!</translation>
    </message>
    <message>
        <source>Die Programmierung läuft noch.

Soll sie abgebrochen und das Programm beendet werden?</source>
        <translation>The PLC is still being programmed.

Shall programming be cancelled and the program be closed?</translation>
    </message>
    <message>
        <source>Neues Gerät</source>
        <translation>New PLC</translation>
    </message>
    <message>
        <source>Strukturierter Text (*.lqs)</source>
        <translation>Structured Text (*.lqs)</translation>
    </message>
    <message>
        <source>ST-Datei laden</source>
        <translation>Load ST file</translation>
    </message>
    <message>
        <source>FEHLER: Die ST-Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

konnte nicht geöffnet werden!</source>
        <translation>ERROR: The ST file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

could not be opened</translation>
    </message>
    <message>
        <source>Typ: </source>
        <translation>Type: </translation>
    </message>
    <message>
        <source>LQS-Text laden</source>
        <translation>Load LQS text</translation>
    </message>
    <message>
        <source>Alten LQS-Text wirklich ersetzen?</source>
        <translation>Replace the former LQS text?</translation>
    </message>
    <message>
        <source>LQS-Text speichern</source>
        <translation>Save LQS text</translation>
    </message>
    <message>
        <source>FEHLER: Die ST-Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

konnte nicht geschrieben werden!</source>
        <translation>ERROR: The ST file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

could not be written.</translation>
    </message>
    <message>
        <source>FEHLER: Die ST-Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

gehört bereits zur Steuerung %2!</source>
        <translation>ERROR: The ST file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

already belongs to the PLC %2.</translation>
    </message>
    <message>
        <source>FEHLER: Die ST-Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

konnte nicht verschoben werden!</source>
        <translation>ERROR: The ST file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

could not be moved.</translation>
    </message>
    <message>
        <source>Neuer Gerätename</source>
        <translation>New device name</translation>
    </message>
    <message>
        <source>Alter Name: </source>
        <translation>Former device name: </translation>
    </message>
    <message>
        <source>FEHLER: Der Name darf keine Anführungszeichen und keine Steuerzeichen enthalten!</source>
        <translation>ERROR: The name must not contain quotation marks or control characters!</translation>
    </message>
    <message>
        <source>Typ ändern</source>
        <translation>Change type</translation>
    </message>
    <message>
        <source>Soll der Steuerungstyp wirklich geändert werden?</source>
        <translation>Do you want to change the PLC type?</translation>
    </message>
    <message>
        <source>Fehler: Keine Datei gewählt!</source>
        <translation>ERROR: No file has been selected yet.</translation>
    </message>
    <message>
        <source>ST-Änderungen nicht gespeichert!</source>
        <translation>ST-changes have not been saved!</translation>
    </message>
    <message>
        <source>Datei nicht gespeichert!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen nicht gespeichert.

</source>
        <translation>Changes not saved.

</translation>
    </message>
    <message>
        <source>Der Vorgang wurde abgebrochen!</source>
        <translation>Process was cancelled!</translation>
    </message>
    <message>
        <source>Struktuierter Text verändert</source>
        <translation>Structured Text as changed</translation>
    </message>
    <message>
        <source>Sollen die Änderungen am Strukturierten Text gespeichert werden?</source>
        <translation>Shall the changes in ST be saved?</translation>
    </message>
    <message>
        <source>Strukturierten Text laden</source>
        <translation>Load Structured Text</translation>
    </message>
    <message>
        <source>FEHLER: Die Steuerung (%1) konnte nicht aus der Datei

&gt;&gt;&gt; %2 &lt;&lt;&lt;

wiederhergestellt werden.

</source>
        <translation>ERROR: The PLC (%1) could not be restored from the file

&gt;&gt;&gt; %2 &lt;&lt;&lt;

</translation>
    </message>
    <message>
        <source>Löschen nicht möglich</source>
        <translation>Removing is not possible</translation>
    </message>
    <message>
        <source>Gerät ist in Bearbeitung!</source>
        <translation>Device is in progress!</translation>
    </message>
    <message>
        <source>Steuerung löschen</source>
        <translation>Clear PLC</translation>
    </message>
    <message>
        <source>Soll auch die ST-Datei aus dem Projektordner entfernt werden?</source>
        <translation>Shall the ST file removed from project folder, too?</translation>
    </message>
    <message>
        <source>Neues Gerät...</source>
        <translation>New PLC ...</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Datei importieren...</source>
        <translation>Import file...</translation>
    </message>
    <message>
        <source>Bereinigen</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffne </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>*neu*</source>
        <translation>*new*</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>ST schliessen</source>
        <translation>Close ST</translation>
    </message>
    <message>
        <source>Sollen die Änderungen am strukturierten Text gespeichert werden?</source>
        <translation>Shall the changes in the Structured Text be saved?</translation>
    </message>
    <message>
        <source>geloeschte_Steuerungen</source>
        <translation>removed_PLCs</translation>
    </message>
    <message>
        <source>Projekt schliessen</source>
        <translation>Close project</translation>
    </message>
    <message>
        <source>Alle Änderungen vor dem Schliessen speichern oder das Projekt verwerfen?</source>
        <translation>Save all changes before closing or discard the project?</translation>
    </message>
    <message>
        <source>Neuen Projektordner anlegen</source>
        <translation>Create new project folder</translation>
    </message>
    <message>
        <source>Projekt anlegen</source>
        <translation>Create new project</translation>
    </message>
    <message>
        <source>FEHLER: Kein Projektname gewählt!

Vorgang abgebrochen.</source>
        <translation>ERROR: No project name was chosen. Process is canceled.</translation>
    </message>
    <message>
        <source>FEHLER: Kein gültiger Projektordnername gewählt!

Es muss ein neuer Ordnername eingegeben werden.</source>
        <translation>Error: No correct project folder name!

A new folder name must be selected.</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load project</translation>
    </message>
    <message>
        <source>Steuerung laden</source>
        <translation>Load PLC</translation>
    </message>
    <message>
        <source>FEHLER: Die Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

konnte nicht geladen werden!</source>
        <translation>ERROR: The file 


&gt;&gt;&gt; %1 &lt;&lt;&lt;

could not be opened!</translation>
    </message>
    <message>
        <source>Steuerung wurde nicht hinzugefügt!</source>
        <translation>PLC was not included!</translation>
    </message>
    <message>
        <source>WARNUNG: Der SPS-Typ </source>
        <translation>Warning: The PLC-type </translation>
    </message>
    <message>
        <source> ist unbekannt!

</source>
        <translation> is unknown!

</translation>
    </message>
    <message>
        <source>Bitte korrigieren Sie den SPS-Typ!</source>
        <translation>Please choose a correct PLC type.</translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektname:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Letzte Aenderung:</source>
        <translation>Last modified:</translation>
    </message>
    <message>
        <source>*** Projektbeschreibung ***</source>
        <translation>*** Project description ***</translation>
    </message>
    <message>
        <source>*** Aufgaben der Steuerungen ***</source>
        <translation>*** Tasks of the PLCs ***</translation>
    </message>
    <message>
        <source>Projektinfo speichern</source>
        <translation>Save project information</translation>
    </message>
    <message>
        <source>FEHLER: Projektdatei konnte nicht gespeichert werden!
(Kein freier Speicher vorhanden oder Schreibschutz aktiv)</source>
        <translation>ERROR: Project file could not be saved!
(Either no free memory on disk or write protection on file)</translation>
    </message>
    <message>
        <source>Projektinfo laden</source>
        <translation>Load project description</translation>
    </message>
    <message>
        <source>Alte Projektdatei gefunden!

Erzeuge neue Projekt-Beschreibung.</source>
        <translation>Old version of project file found!
Create new project description.</translation>
    </message>
    <message>
        <source>Neuer Projekttitel</source>
        <translation>New project title</translation>
    </message>
    <message>
        <source>Alter Titel: </source>
        <translation>Former title: </translation>
    </message>
    <message>
        <source>Projekt umbenennen</source>
        <translation>Rename project</translation>
    </message>
    <message>
        <source>FEHLER: Ein Ordner mit gleichem Namen existiert bereits!</source>
        <translation>ERROR: A folder already exists with the same name</translation>
    </message>
    <message>
        <source>Das Projekt wurde nicht umbenannt!</source>
        <translation>Project has not been renamed.</translation>
    </message>
    <message>
        <source>FEHLER: Der Projektordner konnte nicht umbenannt werden!</source>
        <translation>ERROR: The project folder could not be renamed.</translation>
    </message>
    <message>
        <source>Projektpfad:</source>
        <translation>Project path:</translation>
    </message>
    <message>
        <source>Steuerungen (%1):</source>
        <translation>PLCs (%1):</translation>
    </message>
    <message>
        <source>Torvane VANTIX 5 Druckauftrag</source>
        <translation>Torvane VANTIX 5 print job</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>keine Ausgabe</source>
        <translation>No output</translation>
    </message>
    <message>
        <source>Compilieren</source>
        <translation>Compile</translation>
    </message>
    <message>
        <source>ST Compiler</source>
        <translation>ST compiler</translation>
    </message>
    <message>
        <source>Der SPS-Typ ist unbekannt, bitte
</source>
        <translation>The PLC type is unknown, please
</translation>
    </message>
    <message>
        <source>waehlen Sie einen gueltigen Typ aus!
</source>
        <translation>select a correct PLC type!</translation>
    </message>
    <message>
        <source>Es wurde keine ST-Datei angelegt!

Compilevorgang nicht möglich!</source>
        <translation>No ST file has been created!

Compiling is not possible!</translation>
    </message>
    <message>
        <source>Es sind wesentliche Warnungen beim Compilieren aufgetreten!</source>
        <translation>Severe warnings have occured during compilation!</translation>
    </message>
    <message>
        <source>Es sind Fehler beim Compilieren aufgetreten!</source>
        <translation>Errors occured during compilation!</translation>
    </message>
    <message>
        <source>Fehler: Compilerprogramm / Compilerpfad nicht angegeben!</source>
        <translation>ERROR: Compiler program / compiler path has not been selected</translation>
    </message>
    <message>
        <source>Fehler: Compilerprogramm nicht vorhanden!</source>
        <translation>Error: Program for compiling is not available!</translation>
    </message>
    <message>
        <source>Starte Compiler ...</source>
        <translation>Start compiler ...</translation>
    </message>
    <message>
        <source>Kommando: </source>
        <translation>Command: </translation>
    </message>
    <message>
        <source>Compilevorgang beendet!</source>
        <translation>Compiling has been finished</translation>
    </message>
    <message>
        <source>Der Compiler läuft noch.

Soll der Lauf abgebrochen und das Programm beendet werden?</source>
        <translation>The compiler is still running.

Should the run be stopped and the program be closed?</translation>
    </message>
    <message>
        <source>Bibliothek auswählen ...</source>
        <translation>Lbrary selection ...</translation>
    </message>
    <message>
        <source>Library File (*.lib)</source>
        <translation>Library File (*.lib)</translation>
    </message>
    <message>
        <source>FEHLER: Die Lib-Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

konnte nicht geoeffnet werden!</source>
        <translation>ERROR: The library file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

could not be opened!</translation>
    </message>
    <message>
        <source>Inhalt der Bibliothek </source>
        <translation>Content of library </translation>
    </message>
    <message>
        <source>-keine Quelle-</source>
        <translation>- no source -</translation>
    </message>
    <message>
        <source>Programm auswählen...</source>
        <translation>Select program ...</translation>
    </message>
    <message>
        <source>Compiler auswählen</source>
        <translation>Select Compiler</translation>
    </message>
    <message>
        <source>Ausführbare Datei (*)</source>
        <translation>Executable file (*)</translation>
    </message>
    <message>
        <source>Die Datei

 &gt;&gt;&gt; %1 &lt;&lt;&lt;

ist kein ausführbares Programm!</source>
        <translation>The file

&gt;&gt;&gt; %1 &lt;&lt;&lt;

is no executable program!</translation>
    </message>
    <message>
        <source>ST Simulator</source>
        <translation>ST Simulator</translation>
    </message>
    <message>
        <source>Die Simulation konnte nicht gestartet werden!</source>
        <translation>Simulation could not be started!</translation>
    </message>
    <message>
        <source>Es wurde keine LUA-Datei angelegt!
Simulation nicht möglich!</source>
        <translation>No LUA file was created! Simulation is not possible!</translation>
    </message>
    <message>
        <source>Fehler: Simulatorprogramm / Simulatorpfad nicht angegeben!</source>
        <translation>ERROR: Simulation program / simulation path has not been selected</translation>
    </message>
    <message>
        <source>Fehler: Simulatorprogramm nicht vorhanden!</source>
        <translation>Error: Program for simulation is not available!</translation>
    </message>
    <message>
        <source>Starte Simulator ...</source>
        <translation>Start simulation ...</translation>
    </message>
    <message>
        <source>Simulation beendet!</source>
        <translation>Simulation has finished!</translation>
    </message>
    <message>
        <source>Die Simulation war fehlerhaft!</source>
        <translation>Errors have occured in simulation!</translation>
    </message>
    <message>
        <source>Fitten</source>
        <translation>Fitting</translation>
    </message>
    <message>
        <source>Die Steuerung ist nicht compiliert!

Bitte zuerst compilieren.</source>
        <translation>The PLC is not compiled!

Please compile it first.</translation>
    </message>
    <message>
        <source>Fehler: Fitter-Tool nicht angegeben!</source>
        <translation>ERROR: Fitting tool is not available!</translation>
    </message>
    <message>
        <source>Fehler: Fitter-Tool nicht vorhanden!</source>
        <translation>ERROR: Fitting tool is not available!</translation>
    </message>
    <message>
        <source>Fittervorgang...</source>
        <translation>Fitting ...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Starte Fitter ...</source>
        <translation>Start fitting ...</translation>
    </message>
    <message>
        <source>Fitter-Vorgang abgebrochen!</source>
        <translation>Fitting was cancelled!</translation>
    </message>
    <message>
        <source>Fitter-Vorgang beendet!</source>
        <translation>Fitting has been finished</translation>
    </message>
    <message>
        <source>Der Fitter-Vorgang ist fehlgeschlagen!</source>
        <translation>Fitting has failed!</translation>
    </message>
</context>
</TS>
