<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>quillet::About</name>
    <message>
        <source>A note from Quillet</source>
        <translation>Eine Notiz von Quillet</translation>
    </message>
    <message>
        <source>Programming by:</source>
        <translation>Programmierung:</translation>
    </message>
    <message>
        <source>The Quillet developers</source>
        <translation>Die Quillet-Entwickler</translation>
    </message>
    <message>
        <source>Quillet HomePage:</source>
        <translation>Quillet-Homepage:</translation>
    </message>
    <message>
        <source>Special Thanks to:</source>
        <translation>Besonderer Dank an:</translation>
    </message>
    <message>
        <source>You, for writing notes</source>
        <translation>Sie, für Ihre Notizen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
    </message>
    <message>
        <source>Free software, GNU GPL 3 or later. Your notes stay on this computer.</source>
        <translation>Freie Software, GNU GPL 3 oder neuer. Ihre Notizen bleiben hier.</translation>
    </message>
</context>
<context>
    <name>quillet::Application</name>
    <message>
        <source>Quillet cannot keep your notes in the folder &quot;%1&quot;: %2. Nothing there was read or changed. Make it a folder of your own that only you can open (for example with &quot;chmod 700&quot;), then start Quillet again.</source>
        <translation>Quillet kann Ihre Notizen nicht im Ordner &quot;%1&quot; aufbewahren: %2. Dort wurde nichts gelesen oder geändert. Machen Sie ihn zu einem eigenen Ordner, den nur Sie öffnen können (zum Beispiel mit &quot;chmod 700&quot;), und starten Sie Quillet dann erneut.</translation>
    </message>
    <message>
        <source>Quillet was ended while your latest changes could not be saved, and kept them in %1. They have not been loaded: to use them, end Quillet and copy that file over &quot;%2&quot;.</source>
        <translation>Quillet wurde beendet, während Ihre letzten Änderungen nicht gespeichert werden konnten, und hat sie in %1 aufbewahrt. Sie wurden nicht geladen: Um sie zu verwenden, beenden Sie Quillet und kopieren Sie diese Datei über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Quillet was ended while your latest changes could not be saved, and kept them in %1. They have not been loaded: to use them, end Quillet and copy the last of these files, the newest, over &quot;%2&quot;.</source>
        <translation>Quillet wurde beendet, während Ihre letzten Änderungen nicht gespeichert werden konnten, und hat sie in %1 aufbewahrt. Sie wurden nicht geladen: Um sie zu verwenden, beenden Sie Quillet und kopieren Sie die letzte dieser Dateien, die neueste, über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source> Daily copies of your notes are kept beside it, the newest as &quot;%1&quot;; to go back to one, quit Quillet and copy it over &quot;%2&quot;.</source>
        <translation> Tägliche Kopien Ihrer Notizen liegen daneben, die neueste als &quot;%1&quot;; um zu einer davon zurückzukehren, beenden Sie Quillet und kopieren Sie sie über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Your notes file could not be read (%1). It was kept unchanged as &quot;%2&quot;; Quillet started with an empty store.</source>
        <translation>Ihre Notizdatei konnte nicht gelesen werden (%1). Sie wurde unverändert als &quot;%2&quot; aufbewahrt; Quillet wurde ohne Notizen gestartet.</translation>
    </message>
    <message>
        <source>Your notes file needed repair (%1). Every note was kept, numbered in its order with its password and reminder; the file as it was is kept as &quot;%2&quot;.</source>
        <translation>Ihre Notizdatei musste repariert werden (%1). Jede Notiz blieb erhalten, in ihrer Reihenfolge nummeriert, mit ihrem Passwort und ihrer Erinnerung; die Datei, wie sie war, ist als &quot;%2&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. Quillet keeps working and saves them as soon as it can.</source>
        <translation>Änderungen können nicht gespeichert werden: %1. Quillet arbeitet weiter und speichert sie, sobald es möglich ist.</translation>
    </message>
    <message>
        <source>Your notes file was replaced by one that cannot be read (%1). It was kept unchanged as &quot;%2&quot;; Quillet keeps the notes it shows and saves them in its place.</source>
        <translation>Ihre Notizdatei wurde durch eine ersetzt, die sich nicht lesen lässt (%1). Diese wurde unverändert als &quot;%2&quot; aufbewahrt; Quillet behält die angezeigten Notizen und speichert sie an ihrer Stelle.</translation>
    </message>
    <message>
        <source> The file as it was is kept as &quot;%1&quot;.</source>
        <translation> Die Datei, wie sie war, ist als &quot;%1&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>Your notes file was changed by another program and needed repair (%1). Every note was kept.</source>
        <translation>Ihre Notizdatei wurde von einem anderen Programm geändert und musste repariert werden (%1). Jede Notiz blieb erhalten.</translation>
    </message>
</context>
<context>
    <name>quillet::DeleteCommands</name>
    <message>
        <source>Are you sure you want to delete all notes?</source>
        <translation>Möchten Sie wirklich alle Notizen löschen?</translation>
    </message>
</context>
<context>
    <name>quillet::Main</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used as a wallpaper: it is not a BMP, JPEG, GIF or PNG picture of at most %2 pixels a side. The bar stays as it was.</source>
        <translation>&quot;%1&quot; kann nicht als Hintergrundbild verwendet werden: Es ist kein BMP-, JPEG-, GIF- oder PNG-Bild mit höchstens %2 Pixeln Seitenlänge. Die Leiste bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Note panels</source>
        <translation>Notizfelder</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Nach oben blättern</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Nach unten blättern</translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. If Quillet ends now, they are lost. Choose Retry once the disk can take them again, or Exit Anyway to end without them.</source>
        <translation>Änderungen können nicht gespeichert werden: %1. Wenn Quillet jetzt beendet wird, gehen sie verloren. Wählen Sie „Wiederholen“, sobald der Datenträger sie wieder aufnehmen kann, oder „Trotzdem beenden“, um ohne sie zu beenden.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>About Me</source>
        <translation>Über Quillet</translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Hide me</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>BackColor of Panels</source>
        <translation>Hintergrundfarbe der Leiste</translation>
    </message>
    <message>
        <source>Wallpapers</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Always On Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Autorun</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>3D Note&apos;s Border</source>
        <translation>3D-Rahmen der Notizen</translation>
    </message>
    <message>
        <source>Movable</source>
        <translation>Beweglich</translation>
    </message>
    <message>
        <source>BackColor of Notes</source>
        <translation>Hintergrundfarbe der Notizen</translation>
    </message>
    <message>
        <source>TextColor of Notes</source>
        <translation>Textfarbe der Notizen</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Show me</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>quillet::NotePanel</name>
    <message>
        <source>Note %1: locked</source>
        <translation>Notiz %1: gesperrt</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Note %1: %2, reminder</source>
        <translation>Notiz %1: %2, Erinnerung</translation>
    </message>
    <message>
        <source>Note %1: %2</source>
        <translation>Notiz %1: %2</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
</context>
<context>
    <name>quillet::PasswordPrompt</name>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The password cannot be checked now: there is not enough memory to test it. Please try again in a moment.</source>
        <translation>Das Passwort kann gerade nicht geprüft werden: Es ist nicht genug Arbeitsspeicher frei, um es zu testen. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The entered password isn&apos;t valid!</source>
        <translation>Das eingegebene Passwort ist ungültig!</translation>
    </message>
</context>
<context>
    <name>quillet::ReadEditCommands</name>
    <message>
        <source>The text of this note cannot be opened: what is stored for it is damaged or was changed outside Quillet. It is kept as it is; only Delete removes it, or a new text saved with Edit replaces it.</source>
        <translation>Der Text dieser Notiz lässt sich nicht öffnen: Was für sie gespeichert ist, ist beschädigt oder wurde außerhalb von Quillet geändert. Es bleibt unverändert erhalten; nur „Löschen“ entfernt es, oder ein neuer Text, mit „Bearbeiten“ gespeichert, ersetzt es.</translation>
    </message>
    <message>
        <source>The text of this note cannot be opened: what is stored for it is damaged or was changed outside Quillet. It is kept as it is. The editor opens empty; only saving a new text replaces the one that cannot be opened.</source>
        <translation>Der Text dieser Notiz lässt sich nicht öffnen: Was für sie gespeichert ist, ist beschädigt oder wurde außerhalb von Quillet geändert. Es bleibt unverändert erhalten. Der Editor öffnet sich leer; erst das Speichern eines neuen Textes ersetzt den, der sich nicht öffnen lässt.</translation>
    </message>
    <message>
        <source>The note cannot be opened now: there is not enough memory to unlock it. Please try again in a moment.</source>
        <translation>Die Notiz kann gerade nicht geöffnet werden: Es ist nicht genug Arbeitsspeicher frei, um sie zu entsperren. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Not found!</source>
        <translation>Nicht gefunden!</translation>
    </message>
</context>
<context>
    <name>quillet::ReminderTimer</name>
    <message>
        <source>This note is locked. Read it from the bar with its password.</source>
        <translation>Diese Notiz ist gesperrt. Lesen Sie sie über die Leiste mit ihrem Passwort.</translation>
    </message>
</context>
<context>
    <name>quillet::SettingsStore</name>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>die Datei ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>a section header is malformed</source>
        <translation>eine Abschnittsüberschrift ist fehlerhaft</translation>
    </message>
    <message>
        <source>a line is neither a section nor a key</source>
        <translation>eine Zeile ist weder ein Abschnitt noch ein Schlüssel</translation>
    </message>
    <message>
        <source>a key name is malformed</source>
        <translation>ein Schlüsselname ist fehlerhaft</translation>
    </message>
    <message>
        <source>a quoted value is malformed</source>
        <translation>ein Wert in Anführungszeichen ist fehlerhaft</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be used: %2</source>
        <translation>der Ordner &quot;%1&quot; kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>the unreadable store file cannot be moved aside</source>
        <translation>die unlesbare Notizdatei lässt sich nicht beiseitelegen</translation>
    </message>
    <message>
        <source>cannot keep a copy of the notes file before repairing it</source>
        <translation>vor der Reparatur lässt sich keine Kopie der Notizdatei anlegen</translation>
    </message>
    <message>
        <source>a value was stored twice under one name</source>
        <translation>ein Wert war zweimal unter demselben Namen gespeichert</translation>
    </message>
    <message>
        <source>a note was stored under a name that is no number</source>
        <translation>eine Notiz war unter einem Namen gespeichert, der keine Zahl ist</translation>
    </message>
    <message>
        <source>the note numbers had gaps</source>
        <translation>die Notiznummern hatten Lücken</translation>
    </message>
    <message>
        <source>the reminder records had gaps</source>
        <translation>die Erinnerungseinträge hatten Lücken</translation>
    </message>
    <message>
        <source>a password lock belonged to no note</source>
        <translation>eine Passwortsperre gehörte zu keiner Notiz</translation>
    </message>
    <message>
        <source>cannot create the folder: %1</source>
        <translation>der Ordner lässt sich nicht anlegen: %1</translation>
    </message>
    <message>
        <source>it is a symbolic link, not a folder</source>
        <translation>es ist eine symbolische Verknüpfung, kein Ordner</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>es gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot open the folder: %1</source>
        <translation>der Ordner lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>other users may write to it and it cannot be made private</source>
        <translation>andere Benutzer können hineinschreiben, und das lässt sich nicht abstellen</translation>
    </message>
    <message>
        <source>it is a symbolic link, not a file</source>
        <translation>es ist eine symbolische Verknüpfung, keine Datei</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a named pipe, not a file</source>
        <translation>es ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>es ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>it is larger than 256 MiB</source>
        <translation>es ist größer als 256 MiB</translation>
    </message>
    <message>
        <source>cannot write the store: %1</source>
        <translation>die Notizdatei lässt sich nicht schreiben: %1</translation>
    </message>
    <message>
        <source>cannot replace the store: %1</source>
        <translation>die Notizdatei lässt sich nicht ersetzen: %1</translation>
    </message>
</context>
<context>
    <name>quillet::SystemDialogs</name>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Exit Anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
</context>
<context>
    <name>quillet::TextForm</name>
    <message>
        <source>The entered time or date aren&apos;t valid!</source>
        <translation>Die eingegebene Uhrzeit oder das Datum ist ungültig!</translation>
    </message>
    <message>
        <source>Quillet keeps at most 999 notes. Delete a note to make room for a new one.</source>
        <translation>Quillet verwaltet höchstens 999 Notizen. Löschen Sie eine Notiz, um Platz für eine neue zu schaffen.</translation>
    </message>
    <message>
        <source>Entered password does not match!</source>
        <translation>Das eingegebene Passwort stimmt nicht überein!</translation>
    </message>
    <message>
        <source>The note cannot be locked now: there is not enough memory to protect it with its password. Nothing was saved; the note stays open, so you can try again in a moment.</source>
        <translation>Die Notiz kann gerade nicht gesperrt werden: Es ist nicht genug Arbeitsspeicher frei, um sie mit ihrem Passwort zu schützen. Es wurde nichts gespeichert; die Notiz bleibt geöffnet, sodass Sie es gleich noch einmal versuchen können.</translation>
    </message>
    <message>
        <source>The stored text of this note could not be opened. Saving replaces it with what this window holds, and it is lost for good. Save anyway?</source>
        <translation>Der gespeicherte Text dieser Notiz konnte nicht geöffnet werden. Beim Speichern wird er durch den Inhalt dieses Fensters ersetzt und ist dann endgültig verloren. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Enter the text, please!</source>
        <translation>Bitte geben Sie den Text ein!</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Notiztext</translation>
    </message>
    <message>
        <source>Get this Message at:</source>
        <translation>Erinnern am:</translation>
    </message>
    <message>
        <source>Reminder time</source>
        <translation>Erinnerungszeit</translation>
    </message>
    <message>
        <source>Reminder date</source>
        <translation>Erinnerungsdatum</translation>
    </message>
    <message>
        <source>Open only with Password:</source>
        <translation>Nur mit Passwort öffnen:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Bestätigen:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit the note...</source>
        <translation>Die Notiz bearbeiten...</translation>
    </message>
    <message>
        <source>Today is: %1, %2</source>
        <translation>Heute ist: %1, %2</translation>
    </message>
    <message>
        <source>The entered date isn&apos;t valid! Today is %1.</source>
        <translation>Das eingegebene Datum ist ungültig! Heute ist %1.</translation>
    </message>
    <message>
        <source>The entered time isn&apos;t valid! Now is %1.</source>
        <translation>Die eingegebene Uhrzeit ist ungültig! Jetzt ist es %1.</translation>
    </message>
</context>
<context>
    <name>quillet::UsageStatistics</name>
    <message>
        <source>You have been using Quillet v1.0 now for </source>
        <translation>Sie verwenden Quillet v1.0 jetzt seit </translation>
    </message>
    <message numerus="yes">
        <source>You have been using Quillet v1.0 now for %1 days.</source>
        <translation>
            <numerusform>Sie verwenden Quillet v1.0 jetzt seit %1 Tag.</numerusform>
            <numerusform>Sie verwenden Quillet v1.0 jetzt seit %1 Tagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Quillet v1.0 has been executed %1 times.</source>
        <translation>Quillet v1.0 wurde %1-mal ausgeführt.</translation>
    </message>
    <message>
        <source>Usage total time: </source>
        <translation>Gesamte Nutzungsdauer: </translation>
    </message>
    <message>
        <source>Usage total time: %1 [h:mm].</source>
        <translation>Gesamte Nutzungsdauer: %1 [h:mm].</translation>
    </message>
    <message>
        <source>Linux was started since </source>
        <translation>Linux läuft seit </translation>
    </message>
    <message numerus="yes">
        <source>%n hours </source>
        <translation>
            <numerusform>%n Stunde </numerusform>
            <numerusform>%n Stunden </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes.</source>
        <translation>
            <numerusform>%n Minute.</numerusform>
            <numerusform>%n Minuten.</numerusform>
        </translation>
    </message>
</context>
</TS>
