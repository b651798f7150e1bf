<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Distributed by %1</source>
        <translation>Vertrieben von %1</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Homepage</translation>
    </message>
</context>
<context>
    <name>AcceleratorTable</name>
    <message>
        <source>Ctrl+</source>
        <translation>Strg+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Shift+</source>
        <translation>Umschalt+</translation>
    </message>
</context>
<context>
    <name>BeatButton</name>
    <message>
        <source>accent</source>
        <translation>Betonung</translation>
    </message>
    <message>
        <source>beat</source>
        <translation>Schlag</translation>
    </message>
    <message>
        <source>silent</source>
        <translation>stumm</translation>
    </message>
    <message>
        <source>Beat %1: %2</source>
        <translation>Schlag %1: %2</translation>
    </message>
    <message>
        <source>Beat %1: %2 (click for the next mark)</source>
        <translation>Schlag %1: %2 (klicken für die nächste Markierung)</translation>
    </message>
</context>
<context>
    <name>ChooseSoundFile</name>
    <message>
        <source>Sound File (*.wav)</source>
        <translation>Klangdatei (*.wav)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The full path of this file is longer than %1 characters. Please move the file to a shorter path.</source>
        <translation>Der vollständige Pfad dieser Datei ist länger als %1 Zeichen. Bitte verschieben Sie die Datei an einen kürzeren Pfad.</translation>
    </message>
    <message>
        <source>Select accent sound</source>
        <translation>Betonungsklang wählen</translation>
    </message>
    <message>
        <source>Select beat sound</source>
        <translation>Schlagklang wählen</translation>
    </message>
    <message>
        <source>Select click sound</source>
        <translation>Klickklang wählen</translation>
    </message>
    <message>
        <source>File is not valid</source>
        <translation>Datei ist ungültig</translation>
    </message>
    <message>
        <source>Edit file</source>
        <translation>Datei bearbeiten</translation>
    </message>
    <message>
        <source>%1 Do you want to use Sonaro to edit this file?</source>
        <translation>%1 Möchten Sie die Datei mit Sonaro bearbeiten?</translation>
    </message>
</context>
<context>
    <name>CompanionOffers</name>
    <message>
        <source>Record and edit practice sessions</source>
        <translation>Übungseinheiten aufnehmen und bearbeiten</translation>
    </message>
    <message>
        <source>Try Sonaro</source>
        <translation>Sonaro ausprobieren</translation>
    </message>
    <message>
        <source>To record and practice with a click track</source>
        <translation>Mit Klicktrack aufnehmen und üben</translation>
    </message>
    <message>
        <source>Try Layermix</source>
        <translation>Layermix ausprobieren</translation>
    </message>
    <message>
        <source>For a fun way to practice and learn an instrument</source>
        <translation>Ein Instrument mit Spaß üben und lernen</translation>
    </message>
    <message>
        <source>Try Practisio</source>
        <translation>Practisio ausprobieren</translation>
    </message>
</context>
<context>
    <name>CompanionPrograms</name>
    <message>
        <source>Record, edit and clean up audio</source>
        <translation>Audio aufnehmen, bearbeiten und säubern</translation>
    </message>
    <message>
        <source>Record and mix several tracks</source>
        <translation>Mehrere Spuren aufnehmen und mischen</translation>
    </message>
    <message>
        <source>Tune any instrument</source>
        <translation>Jedes Instrument stimmen</translation>
    </message>
    <message>
        <source>Slow down and loop music to practise</source>
        <translation>Musik zum Üben verlangsamen und wiederholen</translation>
    </message>
    <message>
        <source>Write and print sheet music</source>
        <translation>Noten schreiben und drucken</translation>
    </message>
    <message>
        <source>%1 is not installed on this computer.

Open its web page to get it?</source>
        <translation>%1 ist auf diesem Computer nicht installiert.

Die Webseite öffnen, um es zu bekommen?</translation>
    </message>
</context>
<context>
    <name>CoreTexts</name>
    <message>
        <source>Please enter the preset name.</source>
        <translation>Bitte geben Sie den Namen der Voreinstellung ein.</translation>
    </message>
    <message>
        <source>A preset with same name already exists, please enter a different name.</source>
        <translation>Eine Voreinstellung mit diesem Namen gibt es bereits, bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>Please enter a valid Tempo value between 10 to 280.</source>
        <translation>Bitte geben Sie ein gültiges Tempo zwischen 10 und 280 ein.</translation>
    </message>
    <message>
        <source>Please enter the setlist name.</source>
        <translation>Bitte geben Sie den Namen der Setlist ein.</translation>
    </message>
    <message>
        <source>A setlist with same name already exists, please enter a different name.</source>
        <translation>Eine Setlist mit diesem Namen gibt es bereits, bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>A setlist holds at most 999 entries.</source>
        <translation>Eine Setlist fasst höchstens 999 Einträge.</translation>
    </message>
    <message>
        <source>Please enter the scheme name.</source>
        <translation>Bitte geben Sie den Namen des Klangschemas ein.</translation>
    </message>
    <message>
        <source>A sound scheme with same name already exists, please enter a different name.</source>
        <translation>Ein Klangschema mit diesem Namen gibt es bereits, bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>A valid sound is a wav file with length should be greater than 0 and less than 250 ms.</source>
        <translation>Ein gültiger Klang ist eine WAV-Datei, die länger als 0 und kürzer als 250 ms ist.</translation>
    </message>
    <message>
        <source>%1 This file cannot be used: %2.</source>
        <translation>%1 Diese Datei ist nicht verwendbar: %2.</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>its encoding is not one Tactivo plays</source>
        <translation>ihre Kodierung spielt Tactivo nicht ab</translation>
    </message>
    <message>
        <source>it is not a sound file Tactivo can read</source>
        <translation>sie ist keine Klangdatei, die Tactivo lesen kann</translation>
    </message>
    <message>
        <source>%1 ms: a sound must be longer than 0 ms</source>
        <translation>%1 ms: ein Klang muss länger als 0 ms sein</translation>
    </message>
    <message>
        <source>%1 ms: a sound must be shorter than %2 ms</source>
        <translation>%1 ms: ein Klang muss kürzer als %2 ms sein</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Connection Failure</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Could not connect to server. Please check your internet connection and try again.</source>
        <translation>Keine Verbindung zum Server. Bitte prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Download Error</source>
        <translation>Download-Fehler</translation>
    </message>
    <message>
        <source>An error occurred while trying to download the file.</source>
        <translation>Beim Herunterladen der Datei ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>No such folder: %1</source>
        <translation>Ordner nicht gefunden: %1</translation>
    </message>
    <message>
        <source>The library&apos;s files could not be stored: no space left on device.</source>
        <translation>Die Dateien der Bibliothek konnten nicht gespeichert werden: kein Platz mehr auf dem Datenträger.</translation>
    </message>
    <message>
        <source>Loading Sounds</source>
        <translation>Klänge werden geladen</translation>
    </message>
    <message>
        <source>Connecting to Server...</source>
        <translation>Verbindung zum Server...</translation>
    </message>
    <message>
        <source>Downloading..</source>
        <translation>Wird heruntergeladen..</translation>
    </message>
    <message>
        <source>Downloading File</source>
        <translation>Datei wird heruntergeladen</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Heruntergeladen</translation>
    </message>
    <message>
        <source>Re-Downloaded</source>
        <translation>Erneut heruntergeladen</translation>
    </message>
    <message>
        <source>count-in %1</source>
        <translation>Einzähler %1</translation>
    </message>
    <message>
        <source>%1 on %2 off</source>
        <translation>%1 an, %2 aus</translation>
    </message>
    <message>
        <source>swing %1%</source>
        <translation>Swing %1 %</translation>
    </message>
    <message>
        <source>count-in</source>
        <translation>Einzähler</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>bar %1</source>
        <translation>Takt %1</translation>
    </message>
    <message>
        <source>next: %1</source>
        <translation>weiter: %1</translation>
    </message>
    <message>
        <source>%1: expected at least one entry (bars and a tempo)</source>
        <translation>%1: mindestens ein Eintrag (Takte und ein Tempo) erwartet</translation>
    </message>
    <message>
        <source>%1: too large for a tempo map</source>
        <translation>%1: zu groß für eine Tempokarte</translation>
    </message>
    <message>
        <source>cannot read the tempo map &apos;%1&apos;: %2</source>
        <translation>Die Tempokarte „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot read the tempo map &apos;%1&apos;</source>
        <translation>Die Tempokarte „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>expected the tempo (T, T1-T2 or T1,T2,...), not %1</source>
        <translation>Tempo erwartet (T, T1-T2 oder T1,T2,...), nicht %1</translation>
    </message>
    <message>
        <source>expected a tempo from %1 to %2, not %3</source>
        <translation>Tempo von %1 bis %2 erwartet, nicht %3</translation>
    </message>
    <message>
        <source>expected %1 tempos (one a beat of %2 bars of %3), not %4</source>
        <translation>%1 Tempi erwartet (eins je Schlag von %2 Takten zu %3), nicht %4</translation>
    </message>
    <message>
        <source>expected a label before &apos;:&apos;</source>
        <translation>Name vor „:“ erwartet</translation>
    </message>
    <message>
        <source>expected the number of bars</source>
        <translation>Anzahl der Takte erwartet</translation>
    </message>
    <message>
        <source>expected at least 1 bar, not 0</source>
        <translation>Mindestens 1 Takt erwartet, nicht 0</translation>
    </message>
    <message>
        <source>expected at most %1 bars</source>
        <translation>Höchstens %1 Takte erwartet</translation>
    </message>
    <message>
        <source>expected the meter as beats/denominator, each 1 to %1, not %2</source>
        <translation>Taktart als Schläge/Nenner erwartet, je 1 bis %1, nicht %2</translation>
    </message>
    <message>
        <source>expected the tempo</source>
        <translation>Tempo erwartet</translation>
    </message>
    <message>
        <source>expected a pattern of %1 beats, not %2 (%3)</source>
        <translation>Muster aus %1 Schlägen erwartet, nicht %2 (%3)</translation>
    </message>
    <message>
        <source>expected a pattern of X, x and . or a volume, not %1</source>
        <translation>Muster aus X, x und . oder eine Lautstärke erwartet, nicht %1</translation>
    </message>
    <message>
        <source>expected a volume from 0 to 2, not %1</source>
        <translation>Lautstärke von 0 bis 2 erwartet, nicht %1</translation>
    </message>
    <message>
        <source>expected the end of the entry, not %1</source>
        <translation>Ende des Eintrags erwartet, nicht %1</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>an entry goes on after 1 to %1 bars, not &apos;@%2&apos;</source>
        <translation>Ein Eintrag geht nach 1 bis %1 Takten weiter, nicht „@%2“</translation>
    </message>
    <message>
        <source>@end is for a map, which has an end; a preset goes on after @N bars</source>
        <translation>@end gilt für eine Tempokarte, die ein Ende hat; eine Voreinstellung geht nach @N Takten weiter</translation>
    </message>
    <message>
        <source>map: needs the path of a tempo map</source>
        <translation>map: braucht den Pfad einer Tempokarte</translation>
    </message>
    <message>
        <source>an entry needs a preset name or map:PATH</source>
        <translation>Ein Eintrag braucht den Namen einer Voreinstellung oder map:PFAD</translation>
    </message>
    <message>
        <source>the JACK server stopped or dropped the client</source>
        <translation>der JACK-Server hat angehalten oder den Client getrennt</translation>
    </message>
    <message>
        <source>the JACK server stopped or dropped the client (%1)</source>
        <translation>der JACK-Server hat angehalten oder den Client getrennt (%1)</translation>
    </message>
</context>
<context>
    <name>DbEdit</name>
    <message>
        <source>--dB</source>
        <translation>--dB</translation>
    </message>
    <message>
        <source>+%1dB</source>
        <translation>+%1dB</translation>
    </message>
    <message>
        <source>%1dB</source>
        <translation>%1dB</translation>
    </message>
</context>
<context>
    <name>FrameWindow</name>
    <message>
        <source>%1 by %2%3%4</source>
        <translation>%1 von %2%3%4</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>Sound Output Device:</source>
        <translation>Audioausgabegerät:</translation>
    </message>
    <message>
        <source>Stop and play Tactivo after changing the sound output device.</source>
        <translation>Nach dem Wechsel des Audioausgabegeräts Tactivo anhalten und neu starten.</translation>
    </message>
</context>
<context>
    <name>HelpMenus</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Contents</source>
        <translation>&amp;Hilfe-Inhalt</translation>
    </message>
    <message>
        <source>Tactivo Home Page</source>
        <translation>Tactivo-Homepage</translation>
    </message>
    <message>
        <source>Share Tactivo</source>
        <translation>Tactivo teilen</translation>
    </message>
    <message>
        <source>Share on Facebook</source>
        <translation>Auf Facebook teilen</translation>
    </message>
    <message>
        <source>Share on Twitter</source>
        <translation>Auf Twitter teilen</translation>
    </message>
    <message>
        <source>Share on LinkedIn</source>
        <translation>Auf LinkedIn teilen</translation>
    </message>
    <message>
        <source>Technical Support Page</source>
        <translation>Technischer Support</translation>
    </message>
    <message>
        <source>Tactivo Community Forum</source>
        <translation>Tactivo-Community-Forum</translation>
    </message>
    <message>
        <source>Send Improvement Suggestion or Feedback</source>
        <translation>Verbesserungsvorschlag oder Feedback senden</translation>
    </message>
    <message>
        <source>Send Bug Report</source>
        <translation>Fehlerbericht senden</translation>
    </message>
    <message>
        <source>&amp;Check for Updated Version...</source>
        <translation>Nach neuer &amp;Version suchen...</translation>
    </message>
    <message>
        <source>Sign Up to Newsletter</source>
        <translation>Newsletter abonnieren</translation>
    </message>
    <message>
        <source>Like Orvalle Software on Facebook</source>
        <translation>Orvalle Software auf Facebook liken</translation>
    </message>
    <message>
        <source>Follow Orvalle Software on Twitter</source>
        <translation>Orvalle Software auf Twitter folgen</translation>
    </message>
    <message>
        <source>Get Tactivo On Phone/Tablet</source>
        <translation>Tactivo für Smartphone/Tablet</translation>
    </message>
    <message>
        <source>Get on Android device</source>
        <translation>Für Android-Geräte</translation>
    </message>
    <message>
        <source>Get on Kindle device</source>
        <translation>Für Kindle-Geräte</translation>
    </message>
    <message>
        <source>Get on iOS device</source>
        <translation>Für iOS-Geräte</translation>
    </message>
    <message>
        <source>Audio Software Download Catalog</source>
        <translation>Katalog der Audio-Software</translation>
    </message>
    <message>
        <source>Orvalle Software Home Page</source>
        <translation>Orvalle-Software-Homepage</translation>
    </message>
    <message>
        <source>%1 Home Page</source>
        <translation>Homepage von %1</translation>
    </message>
    <message>
        <source>&amp;About Tactivo...</source>
        <translation>&amp;Über Tactivo...</translation>
    </message>
    <message>
        <source>Tactivo Metronome Software Home Page</source>
        <translation>Homepage der Tactivo Metronom-Software</translation>
    </message>
    <message>
        <source>&amp;About Tactivo Metronome Software...</source>
        <translation>&amp;Über die Tactivo Metronom-Software...</translation>
    </message>
    <message>
        <source>Check for Updated Version...</source>
        <translation>Nach neuer Version suchen...</translation>
    </message>
    <message>
        <source>About Tactivo...</source>
        <translation>Über Tactivo...</translation>
    </message>
    <message>
        <source>Share Tactivo on Facebook</source>
        <translation>Tactivo auf Facebook teilen</translation>
    </message>
    <message>
        <source>Share Tactivo on Twitter</source>
        <translation>Tactivo auf Twitter teilen</translation>
    </message>
    <message>
        <source>Share Tactivo on LinkedIn</source>
        <translation>Tactivo auf LinkedIn teilen</translation>
    </message>
</context>
<context>
    <name>HelpTopic</name>
    <message>
        <source>en</source>
        <comment>the language code of this translation</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>LibraryTaskDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Essential file missing - please re-install Tactivo Metronome Software</source>
        <translation>Eine wichtige Datei fehlt - bitte installieren Sie die Tactivo Metronom-Software neu</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Open Tempo Map</source>
        <translation>Tempokarte öffnen</translation>
    </message>
    <message>
        <source>Tempo maps (*.map *.txt);;All files (*)</source>
        <translation>Tempokarten (*.map *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save current setting</source>
        <translation>Aktuelle Einstellung speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load preset setting</source>
        <translation>Voreinstellung laden</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Klänge</translation>
    </message>
    <message>
        <source>Select accent, beat and click sound</source>
        <translation>Betonungs-, Schlag- und Klickklang wählen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Adjust settings and options</source>
        <translation>Einstellungen und Optionen anpassen</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Üben</translation>
    </message>
    <message>
        <source>Count-in, trainers, timer and beat pattern</source>
        <translation>Einzähler, Trainer, Timer und Schlagmuster</translation>
    </message>
    <message>
        <source>Play/Stop sound</source>
        <translation>Klang starten/stoppen</translation>
    </message>
    <message>
        <source>Change sound volume</source>
        <translation>Lautstärke ändern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open Tempo Map...</source>
        <translation>Tempokarte öffnen...</translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Sonaro Audio Editor</source>
        <translation>Sonaro Audio-Editor</translation>
    </message>
    <message>
        <source>Layermix Multitrack Mixing Software</source>
        <translation>Layermix Mehrspur-Mischsoftware</translation>
    </message>
    <message>
        <source>Tunerra Instrument Tuner</source>
        <translation>Tunerra Stimmgerät</translation>
    </message>
    <message>
        <source>Practisio Music Practice Software</source>
        <translation>Practisio Übungssoftware</translation>
    </message>
    <message>
        <source>Notavo Music Notation Software</source>
        <translation>Notavo Notensatz-Software</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Tap Tempo</source>
        <translation>Tempo tippen</translation>
    </message>
    <message>
        <source>Setlists...</source>
        <translation>Setlists...</translation>
    </message>
    <message>
        <source>Animate Beat Ball</source>
        <translation>Schlagball animieren</translation>
    </message>
    <message>
        <source>Select sounds...</source>
        <translation>Klänge wählen...</translation>
    </message>
    <message>
        <source>Practice...</source>
        <translation>Üben...</translation>
    </message>
    <message>
        <source>Download Samples from Orvalle Sound Library...</source>
        <translation>Samples aus der Orvalle-Klangbibliothek laden...</translation>
    </message>
    <message>
        <source>Tempo:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Measure:</source>
        <translation>Taktart:</translation>
    </message>
    <message>
        <source>SubDivs:</source>
        <translation>Unterteil.:</translation>
    </message>
    <message>
        <source>Tactivo Metronome Software v %1 </source>
        <translation>Tactivo Metronom-Software v %1 </translation>
    </message>
    <message>
        <source>For more audio software %1</source>
        <translation>Mehr Audio-Software: %1</translation>
    </message>
    <message>
        <source>Sound output &quot;%1&quot; cannot be opened</source>
        <translation>Audioausgabe „%1“ lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Sound Output</source>
        <translation>Audioausgabe</translation>
    </message>
    <message>
        <source>Cannot open the sound output device &quot;%1&quot;.

Choose another device under Options, or use Silent Output: it plays no sound, but the beat display runs.</source>
        <translation>Das Audioausgabegerät „%1“ lässt sich nicht öffnen.

Wählen Sie unter Optionen ein anderes Gerät oder nutzen Sie die stumme Ausgabe: Sie spielt keinen Klang, aber die Schlaganzeige läuft.</translation>
    </message>
    <message>
        <source>Use Silent Output</source>
        <translation>Stumme Ausgabe nutzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Playback stopped: %1; press Play once it is back</source>
        <translation>Wiedergabe angehalten: %1; Start drücken, sobald sie wieder da ist</translation>
    </message>
    <message>
        <source>Waiting for the JACK transport</source>
        <translation>Warten auf den JACK-Transport</translation>
    </message>
</context>
<context>
    <name>OptionsSheet</name>
    <message>
        <source>Tactivo Options</source>
        <translation>Tactivo-Optionen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Studio</source>
        <translation>Studio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>PracticeSession</name>
    <message>
        <source>Practice time is up (%1 min)</source>
        <translation>Die Übungszeit ist um (%1 min)</translation>
    </message>
</context>
<context>
    <name>PracticeWindow</name>
    <message>
        <source>Practice</source>
        <translation>Üben</translation>
    </message>
    <message>
        <source>Now %1 bpm, bar %2 (muted)</source>
        <translation>Jetzt %1 bpm, Takt %2 (stumm)</translation>
    </message>
    <message>
        <source>Trainers</source>
        <translation>Trainer</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>1 bar</source>
        <translation>1 Takt</translation>
    </message>
    <message numerus="yes">
        <source>%n bars</source>
        <translation>
            <numerusform>%n Takt</numerusform>
            <numerusform>%n Takte</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Count-in:</source>
        <translation>&amp;Einzähler:</translation>
    </message>
    <message>
        <source>&amp;Tempo trainer</source>
        <translation>&amp;Tempotrainer</translation>
    </message>
    <message>
        <source> bpm</source>
        <translation> bpm</translation>
    </message>
    <message>
        <source> bars</source>
        <translation> Takte</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>Schritt:</translation>
    </message>
    <message>
        <source>Every:</source>
        <translation>Alle:</translation>
    </message>
    <message>
        <source>&amp;Gap trainer</source>
        <translation>&amp;Lückentrainer</translation>
    </message>
    <message>
        <source>Bars played:</source>
        <translation>Takte gespielt:</translation>
    </message>
    <message>
        <source>Bars muted:</source>
        <translation>Takte stumm:</translation>
    </message>
    <message>
        <source>Practice t&amp;imer</source>
        <translation>Übungs&amp;timer</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes:</source>
        <translation>Minuten:</translation>
    </message>
    <message>
        <source>Beat pattern</source>
        <translation>Schlagmuster</translation>
    </message>
    <message>
        <source>Add a beat</source>
        <translation>Einen Schlag hinzufügen</translation>
    </message>
    <message>
        <source>Remove a beat</source>
        <translation>Einen Schlag entfernen</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset to the measure&apos;s pattern</source>
        <translation>Auf das Muster der Taktart zurücksetzen</translation>
    </message>
    <message>
        <source>S&amp;wing:</source>
        <translation>S&amp;wing:</translation>
    </message>
    <message>
        <source>%1 against the bar</source>
        <translation>%1 gegen den Takt</translation>
    </message>
    <message>
        <source>&amp;Polyrhythm:</source>
        <translation>&amp;Polyrhythmus:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Polyrhythm sound</source>
        <translation>Polyrhythmus-Klang</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>&amp;Level:</source>
        <translation>&amp;Pegel:</translation>
    </message>
    <message>
        <source>&amp;Exact tempo</source>
        <translation>&amp;Exaktes Tempo</translation>
    </message>
    <message>
        <source>Places every click at its true time, so that the track keeps step with a clock or a recording over hours.</source>
        <translation>Setzt jeden Klick auf seine genaue Zeit, damit die Spur über Stunden mit einer Uhr oder einer Aufnahme Schritt hält.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>(the click sound)</source>
        <translation>(der Klickklang)</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Now %1 bpm, bar %2 (count-in) (muted)</source>
        <translation>Jetzt %1 bpm, Takt %2 (Einzähler) (stumm)</translation>
    </message>
    <message>
        <source>Now %1 bpm, bar %2 (count-in)</source>
        <translation>Jetzt %1 bpm, Takt %2 (Einzähler)</translation>
    </message>
    <message>
        <source>Now %1 bpm, bar %2</source>
        <translation>Jetzt %1 bpm, Takt %2</translation>
    </message>
    <message>
        <source>Elapsed %1</source>
        <translation>Vergangen %1</translation>
    </message>
    <message>
        <source>Select polyrhythm sound</source>
        <translation>Polyrhythmus-Klang wählen</translation>
    </message>
</context>
<context>
    <name>PresetDialog</name>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Tempo:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Measure:</source>
        <translation>Taktart:</translation>
    </message>
    <message>
        <source>SubDivs:</source>
        <translation>Unterteil.:</translation>
    </message>
    <message>
        <source>New Preset</source>
        <translation>Neue Voreinstellung</translation>
    </message>
    <message>
        <source>Change Preset</source>
        <translation>Voreinstellung ändern</translation>
    </message>
</context>
<context>
    <name>PresetListWindow</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Taktart</translation>
    </message>
    <message>
        <source>Subdiv</source>
        <translation>Unterteilung</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Üben</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Voreinstellung</translation>
    </message>
</context>
<context>
    <name>ProductInfo</name>
    <message>
        <source>Licensed for personal and commercial use. Provided as is, without warranty.</source>
        <translation>Lizenziert für private und kommerzielle Nutzung. Bereitgestellt wie besehen, ohne Gewähr.</translation>
    </message>
    <message>
        <source>Tactivo Metronome Software</source>
        <translation>Tactivo Metronom-Software</translation>
    </message>
</context>
<context>
    <name>RecordDialogControls</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>RecordListWindow</name>
    <message>
        <source>&amp;Preset</source>
        <translation>&amp;Voreinstellung</translation>
    </message>
    <message>
        <source>&amp;Select Preset</source>
        <translation>Voreinstellung &amp;wählen</translation>
    </message>
    <message>
        <source>Select this preset</source>
        <translation>Diese Voreinstellung wählen</translation>
    </message>
    <message>
        <source>Delete selected preset(s)</source>
        <translation>Gewählte Voreinstellung(en) löschen</translation>
    </message>
    <message>
        <source>Edit selected preset</source>
        <translation>Gewählte Voreinstellung bearbeiten</translation>
    </message>
    <message>
        <source>Delete Presets</source>
        <translation>Voreinstellungen löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected preset(s)?</source>
        <translation>Möchten Sie die gewählte(n) Voreinstellung(en) wirklich löschen?</translation>
    </message>
    <message>
        <source>&amp;Scheme</source>
        <translation>&amp;Schema</translation>
    </message>
    <message>
        <source>&amp;Select Scheme</source>
        <translation>Schema &amp;wählen</translation>
    </message>
    <message>
        <source>Select this scheme</source>
        <translation>Dieses Klangschema wählen</translation>
    </message>
    <message>
        <source>Delete selected scheme(s)</source>
        <translation>Gewählte(s) Klangschema(s) löschen</translation>
    </message>
    <message>
        <source>Edit selected scheme</source>
        <translation>Gewähltes Klangschema bearbeiten</translation>
    </message>
    <message>
        <source>Delete Sound Schemes</source>
        <translation>Klangschemas löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected scheme(s)?</source>
        <translation>Möchten Sie die gewählten Klangschemas wirklich löschen?</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete this</source>
        <translation>Dies löschen</translation>
    </message>
    <message>
        <source>Edit this</source>
        <translation>Dies bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SetlistWindow</name>
    <message>
        <source>Setlist</source>
        <translation>Setlist</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1 (fehlt)</translation>
    </message>
    <message numerus="yes">
        <source>%1 · next after %n bars (missing)</source>
        <translation>
            <numerusform>%1 · weiter nach %n Takt (fehlt)</numerusform>
            <numerusform>%1 · weiter nach %n Takten (fehlt)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 · next after %n bars</source>
        <translation>
            <numerusform>%1 · weiter nach %n Takt</numerusform>
            <numerusform>%1 · weiter nach %n Takten</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · next at its end (missing)</source>
        <translation>%1 · weiter an seinem Ende (fehlt)</translation>
    </message>
    <message>
        <source>%1 · next at its end</source>
        <translation>%1 · weiter an seinem Ende</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Add Preset</source>
        <translation>Voreinstellung hinzufügen</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>Voreinstellung:</translation>
    </message>
    <message>
        <source>Add Tempo Map</source>
        <translation>Tempokarte hinzufügen</translation>
    </message>
    <message>
        <source>Tempo maps (*.map *.txt);;All files (*)</source>
        <translation>Tempokarten (*.map *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Wait for the key</source>
        <translation>Auf die Taste warten</translation>
    </message>
    <message>
        <source>After a number of bars</source>
        <translation>Nach einer Anzahl Takte</translation>
    </message>
    <message>
        <source>At the end of the map</source>
        <translation>Am Ende der Tempokarte</translation>
    </message>
    <message>
        <source>Go On</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Go on to the next entry:</source>
        <translation>Zum nächsten Eintrag weiter:</translation>
    </message>
    <message>
        <source>After bars:</source>
        <translation>Nach Takten:</translation>
    </message>
    <message>
        <source>Delete Setlist</source>
        <translation>Setlist löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the setlist &quot;%1&quot;?</source>
        <translation>Möchten Sie die Setlist „%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Setlists</source>
        <translation>Setlists</translation>
    </message>
    <message>
        <source>&amp;Setlist</source>
        <translation>&amp;Setlist</translation>
    </message>
    <message>
        <source>&amp;Play from Entry</source>
        <translation>Ab Eintrag &amp;starten</translation>
    </message>
    <message>
        <source>&amp;New Setlist...</source>
        <translation>&amp;Neue Setlist...</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>&amp;Delete Setlist</source>
        <translation>Setlist &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Entry</source>
        <translation>&amp;Eintrag</translation>
    </message>
    <message>
        <source>Add &amp;Preset...</source>
        <translation>&amp;Voreinstellung hinzufügen...</translation>
    </message>
    <message>
        <source>Add &amp;Tempo Map...</source>
        <translation>&amp;Tempokarte hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Go On...</source>
        <translation>&amp;Weiter...</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Play the setlist from this entry</source>
        <translation>Die Setlist ab diesem Eintrag starten</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Make a new setlist</source>
        <translation>Eine neue Setlist anlegen</translation>
    </message>
    <message>
        <source>Delete the selected setlist</source>
        <translation>Die gewählte Setlist löschen</translation>
    </message>
    <message>
        <source>Map: %1</source>
        <translation>Karte: %1</translation>
    </message>
    <message>
        <source>The setlist could not be written.</source>
        <translation>Die Setlist konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>New Setlist</source>
        <translation>Neue Setlist</translation>
    </message>
    <message>
        <source>Rename Setlist</source>
        <translation>Setlist umbenennen</translation>
    </message>
    <message>
        <source>There are no presets yet: save one from the front panel first.</source>
        <translation>Es gibt noch keine Voreinstellungen: speichern Sie zuerst eine im Hauptfenster.</translation>
    </message>
</context>
<context>
    <name>SongPlayer</name>
    <message>
        <source>The setlist &quot;%1&quot; has gone.</source>
        <translation>Die Setlist „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Nothing in the setlist &quot;%1&quot; can play.</source>
        <translation>Nichts in der Setlist „%1“ lässt sich abspielen.</translation>
    </message>
</context>
<context>
    <name>SoundLibraryCommand</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Select file path</source>
        <translation>Dateipfad wählen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The sound could not be saved as %1: %2</source>
        <translation>Der Klang konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>SoundLibraryDialog</name>
    <message>
        <source>Orvalle Sound Library</source>
        <translation>Orvalle-Klangbibliothek</translation>
    </message>
    <message>
        <source>Sound folders</source>
        <translation>Klangordner</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Klänge</translation>
    </message>
    <message>
        <source>Preview Sound</source>
        <translation>Klang anhören</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation>Abspielen (Leertaste)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Downloading </source>
        <translation>Wird geladen </translation>
    </message>
    <message>
        <source>Refresh	F5</source>
        <translation>Aktualisieren	F5</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Size (MB)</source>
        <translation>Größe (MB)</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>Verlag</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Heruntergeladen</translation>
    </message>
</context>
<context>
    <name>SoundPage</name>
    <message>
        <source>Tactivo Options</source>
        <translation>Tactivo-Optionen</translation>
    </message>
    <message>
        <source>The sound choice could not be saved: %1.</source>
        <translation>Die Klangwahl konnte nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Set Accent Sound...</source>
        <translation>Betonungsklang...</translation>
    </message>
    <message>
        <source>Set Beat Sound...</source>
        <translation>Schlagklang...</translation>
    </message>
    <message>
        <source>Set Click Sound...</source>
        <translation>Klickklang...</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>Laden...</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Use Default Sound</source>
        <translation>Standardklang verwenden</translation>
    </message>
    <message>
        <source>You can use Sonaro to edit your sound files. For more information click the following link.</source>
        <translation>Mit Sonaro können Sie Ihre Klangdateien bearbeiten. Mehr erfahren Sie über den folgenden Link.</translation>
    </message>
    <message>
        <source>Sonaro Home Page</source>
        <translation>Sonaro-Homepage</translation>
    </message>
    <message>
        <source>Launch Sonaro...</source>
        <translation>Sonaro starten...</translation>
    </message>
</context>
<context>
    <name>SoundSchemeDialog</name>
    <message>
        <source>Accent Sound:</source>
        <translation>Betonungsklang:</translation>
    </message>
    <message>
        <source>Beat Sound:</source>
        <translation>Schlagklang:</translation>
    </message>
    <message>
        <source>Click Sound:</source>
        <translation>Klickklang:</translation>
    </message>
    <message>
        <source>Save/Change sound scheme</source>
        <translation>Klangschema speichern/ändern</translation>
    </message>
    <message>
        <source>Scheme Name:</source>
        <translation>Schemaname:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Wählen...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SoundSchemeListWindow</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Sound Scheme</source>
        <translation>Klangschema</translation>
    </message>
</context>
<context>
    <name>SplashWindow</name>
    <message>
        <source>Metronome Software</source>
        <translation>Metronom-Software</translation>
    </message>
    <message>
        <source>Version %1  ·  %2</source>
        <translation>Version %1  ·  %2</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Tactivo on the web</source>
        <translation>Tactivo im Web</translation>
    </message>
</context>
<context>
    <name>StudioPage</name>
    <message>
        <source>JACK &amp;client name:</source>
        <translation>JACK-&amp;Clientname:</translation>
    </message>
    <message>
        <source>Connect &amp;ports to:</source>
        <translation>&amp;Ports verbinden mit:</translation>
    </message>
    <message>
        <source>the physical playback ports</source>
        <translation>die physischen Wiedergabe-Ports</translation>
    </message>
    <message>
        <source>Full port names separated by commas, or none.</source>
        <translation>Vollständige Portnamen durch Kommas getrennt, oder keine.</translation>
    </message>
    <message>
        <source>&amp;Resample sounds to the output&apos;s rate</source>
        <translation>Klänge auf die Abtastrate der Ausgabe &amp;umrechnen</translation>
    </message>
    <message>
        <source>Keeps the pitch of a sound recorded at another rate than the beat sound&apos;s; unchecked, it plays higher or lower. On a JACK server every sound is resampled to the server&apos;s rate.</source>
        <translation>Erhält die Tonhöhe eines Klangs, der mit einer anderen Abtastrate als der Schlagklang aufgenommen wurde; ohne Haken klingt er höher oder tiefer. Auf einem JACK-Server wird jeder Klang auf die Rate des Servers umgerechnet.</translation>
    </message>
    <message>
        <source>Be the JACK &amp;timebase master</source>
        <translation>&amp;Timebase-Master des JACK-Transports sein</translation>
    </message>
    <message>
        <source>&amp;MIDI out</source>
        <translation>&amp;MIDI-Ausgabe</translation>
    </message>
    <message>
        <source>On JACK, a port midi_out plays each click as a note on channel 10 and runs a MIDI clock with Start and Stop.</source>
        <translation>Unter JACK spielt ein Port midi_out jeden Klick als Note auf Kanal 10 und gibt eine MIDI-Clock mit Start und Stop aus.</translation>
    </message>
    <message>
        <source>&amp;Follow the JACK transport</source>
        <translation>Dem JACK-Transport &amp;folgen</translation>
    </message>
</context>
<context>
    <name>SuiteDialog</name>
    <message>
        <source>Orvalle Software Suite</source>
        <translation>Orvalle Software Suite</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Get...</source>
        <translation>Holen...</translation>
    </message>
</context>
<context>
    <name>TempoMarkingList</name>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
<context>
    <name>TempoPanel</name>
    <message>
        <source>beats</source>
        <translation>Schläge</translation>
    </message>
    <message>
        <source>bpm</source>
        <translation>bpm</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Share Tactivo</source>
        <translation>Tactivo teilen</translation>
    </message>
    <message>
        <source>Suite</source>
        <translation>Suite</translation>
    </message>
    <message>
        <source>Open the Orvalle Software Suite</source>
        <translation>Die Orvalle Software Suite öffnen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Display the manual (F1)</source>
        <translation>Das Handbuch anzeigen (F1)</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Mehr...</translation>
    </message>
    <message>
        <source>More about Tactivo</source>
        <translation>Mehr über Tactivo</translation>
    </message>
</context>
<context>
    <name>UrlOpener</name>
    <message>
        <source>No Web Browser</source>
        <translation>Kein Webbrowser</translation>
    </message>
    <message>
        <source>No web browser could be started to show this page of the manual:

%1

Its path has been copied to the clipboard: open it in a browser.</source>
        <translation>Es ließ sich kein Webbrowser starten, um diese Seite des Handbuchs zu zeigen:

%1

Ihr Pfad wurde in die Zwischenablage kopiert: öffnen Sie ihn in einem Browser.</translation>
    </message>
    <message>
        <source>No web browser could be started to open this page:

%1

Its address has been copied to the clipboard: open it in a browser.</source>
        <translation>Es ließ sich kein Webbrowser starten, um diese Seite zu öffnen:

%1

Ihre Adresse wurde in die Zwischenablage kopiert: öffnen Sie sie in einem Browser.</translation>
    </message>
</context>
<context>
    <name>VirtualKeys</name>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Feststelltaste</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Print Screen</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Right Super</source>
        <translation>Super rechts</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Num</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Num *</source>
        <translation>Num *</translation>
    </message>
    <message>
        <source>Num +</source>
        <translation>Num +</translation>
    </message>
    <message>
        <source>Num -</source>
        <translation>Num -</translation>
    </message>
    <message>
        <source>Num Del</source>
        <translation>Num Entf</translation>
    </message>
    <message>
        <source>Num /</source>
        <translation>Num /</translation>
    </message>
    <message>
        <source>Num %1</source>
        <translation>Num %1</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
</TS>
