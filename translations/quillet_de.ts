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
        <source>Your notes stay on this computer, in your own settings file.</source>
        <translation>Ihre Notizen bleiben auf diesem Rechner, in Ihrer Einstellungsdatei.</translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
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
        <translation>„%1“ kann nicht als Hintergrundbild verwendet werden: Es ist kein BMP-, JPEG-, GIF- oder PNG-Bild mit höchstens %2 Pixeln Seitenlänge. Die Leiste bleibt, wie sie war.</translation>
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
