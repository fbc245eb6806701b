<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>paytrans</name>
    <message>
        <source>Invalid variant type conversion</source>
        <translation>Недопустимое преобразование типа (Invalid variant type conversion)</translation>
    </message>
    <message>
        <source>%1 (parameter %2)</source>
        <translation>%1 (параметр %2)</translation>
    </message>
    <message>
        <source>%1 (parameter %2, column %3)</source>
        <translation>%1 (параметр %2, столбец %3)</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; has characters that Windows-1251 cannot represent</source>
        <translation>В тексте «%1» есть символы, которых нет в кодировке Windows-1251</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; (parameter %2) has characters that Windows-1251 cannot represent</source>
        <translation>В тексте «%1» (параметр %2) есть символы, которых нет в кодировке Windows-1251</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; (parameter %2, column %3) has characters that Windows-1251 cannot represent</source>
        <translation>В тексте «%1» (параметр %2, столбец %3) есть символы, которых нет в кодировке Windows-1251</translation>
    </message>
    <message>
        <source>Parameter %1 has type %2, which paytrans cannot fill</source>
        <translation>Параметр %1 имеет тип %2, который paytrans не умеет заполнять</translation>
    </message>
    <message>
        <source>Parameter %1 (column %2) has type %3, which paytrans cannot fill</source>
        <translation>Параметр %1 (столбец %2) имеет тип %3, который paytrans не умеет заполнять</translation>
    </message>
    <message>
        <source>Column %1 has type %2, which paytrans cannot read</source>
        <translation>Столбец %1 имеет тип %2, который paytrans не умеет читать</translation>
    </message>
    <message>
        <source>Column %1 (%2) has type %3, which paytrans cannot read</source>
        <translation>Столбец %1 (%2) имеет тип %3, который paytrans не умеет читать</translation>
    </message>
    <message>
        <source>%1: %2, row %3, field %4</source>
        <translation>%1: файл %2, строка %3, поле %4</translation>
    </message>
    <message>
        <source>%1: %2, ID %3, column %4</source>
        <translation>%1: таблица %2, ID %3, столбец %4</translation>
    </message>
    <message>
        <source>%1 has %2 columns; at least 16 are needed.</source>
        <translation>В таблице %1 %2 столбцов, а нужно не меньше 16.</translation>
    </message>
    <message>
        <source>%1 did not take the row of %2, row %3 (ID %4, document %5): %6</source>
        <translation>Таблица %1 не приняла строку из файла %2, строка %3 (ID %4, документ № %5): %6</translation>
    </message>
    <message>
        <source>%1 did not take a row: %2</source>
        <translation>Таблица %1 не приняла строку: %2</translation>
    </message>
    <message>
        <source>%1: %2 has no row named &quot;%3&quot;</source>
        <translation>%1: в таблице %2 нет строки с названием «%3»</translation>
    </message>
    <message>
        <source>%1: the ID of the row &quot;%3&quot; in %2</source>
        <translation>%1: ID строки «%3» в таблице %2</translation>
    </message>
    <message>
        <source>option %1 needs a file name</source>
        <translation>после параметра %1 нужно указать имя файла</translation>
    </message>
    <message>
        <source>option %1 given twice</source>
        <translation>параметр %1 указан дважды</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>неизвестный параметр: %1</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>лишний аргумент: %1</translation>
    </message>
    <message>
        <source>there is no run log: neither XDG_STATE_HOME nor HOME is set</source>
        <translation>журнала переносов нет: не заданы ни XDG_STATE_HOME, ни HOME</translation>
    </message>
    <message>
        <source>paytrans %1 (build %2)</source>
        <translation>paytrans %1 (сборка %2)</translation>
    </message>
    <message>
        <source>The documents were imported, but the report could not be written: %1</source>
        <translation>Документы перенесены, но отчёт записать не удалось: %1</translation>
    </message>
    <message>
        <source>The run log %1 could not be written: %2</source>
        <translation>Не удалось записать журнал переносов %1: %2</translation>
    </message>
    <message>
        <source>Imported documents: %1 (lines: %2). Rejected documents: %3. Orphan lines removed: %4.</source>
        <translation>Перенесено документов: %1 (строк: %2). Отклонено документов: %3. Удалено строк без документа: %4.</translation>
    </message>
    <message>
        <source>field %1 in row %2</source>
        <translation>поле %1 в строке %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes beyond the rows its header counts (%3), at least one whole row more; paytrans reads only tables whose header counts every row</source>
        <translation>В файле %1 после строк, учтённых в заголовке (%3), есть ещё %2 байт — хотя бы одна целая строка; paytrans читает только таблицы, в заголовке которых учтены все строки</translation>
    </message>
    <message>
        <source>%1 is not a valid dBase table: %2</source>
        <translation>Файл %1 не является правильной таблицей dBase: %2</translation>
    </message>
    <message>
        <source>the file is only %1 bytes long</source>
        <translation>длина файла всего %1 байт</translation>
    </message>
    <message>
        <source>unsupported version byte %1</source>
        <translation>неподдерживаемый байт версии %1</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>файл обрывается внутри заголовка</translation>
    </message>
    <message>
        <source>the field list has no end mark</source>
        <translation>у списка полей нет метки конца</translation>
    </message>
    <message>
        <source>the header lists more than 255 fields</source>
        <translation>в заголовке больше 255 полей</translation>
    </message>
    <message>
        <source>the table has no fields</source>
        <translation>в таблице нет полей</translation>
    </message>
    <message>
        <source>the header length is %1 bytes, but %2 fields need %3</source>
        <translation>длина заголовка %1 байт, а для %2 полей нужно %3</translation>
    </message>
    <message>
        <source>number %1</source>
        <translation>номер %1</translation>
    </message>
    <message>
        <source>field %1 has the unsupported type %2</source>
        <translation>поле %1 имеет неподдерживаемый тип %2</translation>
    </message>
    <message>
        <source>field %1 has no name</source>
        <translation>у поля %1 нет имени</translation>
    </message>
    <message>
        <source>field %1 has width 0</source>
        <translation>у поля %1 нулевая ширина</translation>
    </message>
    <message>
        <source>field %1 has %2 decimals in a width of %3</source>
        <translation>у поля %1 %2 знаков после запятой при ширине %3</translation>
    </message>
    <message>
        <source>the record length is %1 bytes, but the fields need %2</source>
        <translation>длина записи %1 байт, а полям нужно %2</translation>
    </message>
    <message>
        <source>the file is shorter than its header says</source>
        <translation>файл короче, чем указано в его заголовке</translation>
    </message>
    <message>
        <source>%1 is written in a code page paytrans cannot read: its language driver byte is %2, but paytrans reads only 0x00, 0x57 and 0xC9 (Windows-1251) and 0x26 and 0x65 (CP866)</source>
        <translation>Файл %1 записан в кодировке, которую paytrans не читает: байт языкового драйвера %2, а paytrans читает только 0x00, 0x57 и 0xC9 (Windows-1251) и 0x26 и 0x65 (CP866)</translation>
    </message>
    <message>
        <source>%1: field %2 is missing</source>
        <translation>%1: нет поля %2</translation>
    </message>
    <message>
        <source>%1 holds asterisks: the number was too wide for the field when it was written</source>
        <translation>%1 содержит звёздочки: при записи число не поместилось в поле</translation>
    </message>
    <message>
        <source>%1 holds &quot;%2&quot;, which is not a number</source>
        <translation>%1 содержит «%2», а это не число</translation>
    </message>
    <message>
        <source>the text for %1 has a character that %2 cannot represent</source>
        <translation>в тексте (%1) есть символ, которого нет в кодировке %2</translation>
    </message>
    <message>
        <source>the text of %1 characters does not fit %2</source>
        <translation>текст из %1 символов не помещается: %2</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; for %2 is not a number</source>
        <translation>значение «%1» (%2) — не число</translation>
    </message>
    <message>
        <source>the value %1 for %2 is not a number</source>
        <translation>значение %1 (%2) не является числом</translation>
    </message>
    <message>
        <source>the value %1 does not fit %2</source>
        <translation>значение %1 не помещается: %2</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; for %2 is not a date (YYYYMMDD)</source>
        <translation>значение «%1» (%2) не является датой (ГГГГММДД)</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; for %2 is not one of T, F, Y, N, ?</source>
        <translation>значение «%1» (%2) не является одним из T, F, Y, N, ?</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>Не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1 was not found in %2</source>
        <translation>Файл %1 не найден в папке %2</translation>
    </message>
    <message>
        <source>%1 could not be saved in %2: %3</source>
        <translation>Не удалось сохранить %1 в папке %2: %3</translation>
    </message>
    <message>
        <source>The SQL statement has characters that Windows-1251 cannot represent: %1</source>
        <translation>В запросе SQL есть символы, которых нет в кодировке Windows-1251: %1</translation>
    </message>
    <message>
        <source>The statement takes %1 parameters, %2 given</source>
        <translation>Запрос принимает %1 параметров, а передано %2</translation>
    </message>
    <message>
        <source>A statement that yields rows cannot run from an encoded message</source>
        <translation>Запрос, возвращающий строки, нельзя выполнить из готового сообщения</translation>
    </message>
    <message>
        <source>A transaction is already open</source>
        <translation>Транзакция уже открыта</translation>
    </message>
    <message>
        <source>The database did not give the transaction&apos;s number</source>
        <translation>База данных не сообщила номер транзакции</translation>
    </message>
    <message>
        <source>No transaction is open</source>
        <translation>Нет открытой транзакции</translation>
    </message>
    <message>
        <source>%1: field %2 is of type %3, but paytrans reads a number from it: it must be of type N or F</source>
        <translation>%1: поле %2 имеет тип %3, а paytrans читает из него число: тип должен быть N или F</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 в папке %2</translation>
    </message>
    <message>
        <source>%1 cannot be written by paytrans: %2</source>
        <translation>paytrans не может записать %1: %2</translation>
    </message>
    <message>
        <source>%1 is being written by another program, which holds a lock on it. Wait until it has finished, then start paytrans again.</source>
        <translation>Файл %1 сейчас записывает другая программа, она его заблокировала. Дождитесь, пока она закончит, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The folder %1 could not be flushed to disk: %2</source>
        <translation>Не удалось сбросить на диск папку %1: %2</translation>
    </message>
    <message>
        <source>%1 could not be examined: %2</source>
        <translation>Не удалось проверить %1: %2</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <translation>Не удалось сохранить %1: %2</translation>
    </message>
    <message>
        <source>%1 was changed by another program while paytrans was importing: rows paytrans had read were changed or removed. Nothing was imported; start paytrans again.</source>
        <translation>Файл %1 изменила другая программа во время переноса: прочитанные paytrans строки изменены или удалены. Ничего не перенесено; запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The journal of an interrupted run, %1, cannot be read: %2. Nothing was changed. %3</source>
        <translation>Не удалось прочитать журнал прерванного переноса %1: %2. Ничего не изменено. %3</translation>
    </message>
    <message>
        <source>it ends early</source>
        <translation>он обрывается</translation>
    </message>
    <message>
        <source>it is not a journal of this paytrans</source>
        <translation>это не журнал этой версии paytrans</translation>
    </message>
    <message>
        <source>%1 has %2 columns, but a row needs %3.</source>
        <translation>В таблице %1 %2 столбцов, а строке нужно %3.</translation>
    </message>
    <message>
        <source>The exchange folder %1 was not found.</source>
        <translation>Папка обмена %1 не найдена.</translation>
    </message>
    <message>
        <source>The lock file %1 could not be opened: %2</source>
        <translation>Не удалось открыть файл блокировки %1: %2</translation>
    </message>
    <message>
        <source>Another paytrans is already importing from %1. Wait until it has finished, then start paytrans again.</source>
        <translation>Другой экземпляр paytrans уже переносит документы из %1. Дождитесь, пока он закончит, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>«%1» не является правильными датой и временем</translation>
    </message>
    <message>
        <source>%1: field %2 in row %3 holds %4</source>
        <translation>%1: поле %2 в строке %3 содержит %4</translation>
    </message>
    <message>
        <source>%1, beyond the 32 bits of an ID (0 to 4294967295)</source>
        <translation>%1, а это за пределами 32 бит идентификатора (от 0 до 4294967295)</translation>
    </message>
    <message>
        <source>%1, which is not a whole number</source>
        <translation>%1, а это не целое число</translation>
    </message>
    <message>
        <source>%1, which would be %2 after renumbering, beyond the 32 bits of an ID (0 to 4294967295)</source>
        <translation>%1, после перенумерации это было бы %2, за пределами 32 бит идентификатора (от 0 до 4294967295)</translation>
    </message>
    <message>
        <source>%1 did not take the row of %2, row %3 (ID %4, document %5), column %6 (position %7): %8</source>
        <translation>Таблица %1 не приняла строку из файла %2, строка %3 (ID %4, документ № %5), столбец %6 (позиция %7): %8</translation>
    </message>
    <message>
        <source>%1 did not take a row, column %2 (position %3): %4</source>
        <translation>Таблица %1 не приняла строку, столбец %2 (позиция %3): %4</translation>
    </message>
    <message>
        <source>%1: %2, column %3 (position %4), in the row of %5, row %6 (ID %7, document %8)</source>
        <translation>%1: таблица %2, столбец %3 (позиция %4), строка из файла %5, строка %6 (ID %7, документ № %8)</translation>
    </message>
    <message>
        <source>%1: %2, column %3 (position %4)</source>
        <translation>%1: таблица %2, столбец %3 (позиция %4)</translation>
    </message>
    <message>
        <source>%1: FUINTCONST, PROGINDEX %2, CONSTINDEX %3, column CONSTVALUE</source>
        <translation>%1: таблица FUINTCONST, PROGINDEX %2, CONSTINDEX %3, столбец CONSTVALUE</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read.</source>
        <translation>Не удалось прочитать файл настроек %1.</translation>
    </message>
    <message>
        <source>The settings file %1 holds a password but other users can read it; make it private with: chmod 600 %1</source>
        <translation>В файле настроек %1 есть пароль, но его могут читать другие пользователи; закройте к нему доступ: chmod 600 %1</translation>
    </message>
    <message>
        <source>settings file %1, line %2: expected a [section] or a key = value line.</source>
        <translation>файл настроек %1, строка %2: ожидается [раздел] или строка вида ключ = значение.</translation>
    </message>
    <message>
        <source>settings file %1, line %2: unknown setting &quot;%3&quot; in [%4].</source>
        <translation>файл настроек %1, строка %2: неизвестная настройка «%3» в разделе [%4].</translation>
    </message>
    <message>
        <source>The settings file %1 does not say where the exchange files are: add &quot;path = &lt;folder&gt;&quot; under [1c].</source>
        <translation>В файле настроек %1 не указано, где лежат файлы обмена: добавьте «path = &lt;папка&gt;» в раздел [1c].</translation>
    </message>
    <message>
        <source>The settings file %1 is %2. Name the settings file itself with --config FILE.</source>
        <translation>Файл настроек %1 — это %2. Укажите сам файл настроек параметром --config ФАЙЛ.</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>a pipe</source>
        <translation>канал</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>%1: ORGACCOUNT, the account &quot;%2&quot; of INN &quot;%3&quot;, column ID</source>
        <translation>%1: таблица ORGACCOUNT, счёт «%2» ИНН «%3», столбец ID</translation>
    </message>
    <message>
        <source>%1 cannot be locked: %2. paytrans imports only from files it can lock, so that the program that writes them knows to wait; keep the exchange folder on a file system that keeps locks.</source>
        <translation>Файл %1 не удаётся заблокировать: %2. paytrans переносит только из файлов, которые может заблокировать, чтобы записывающая их программа знала, что нужно подождать; держите папку обмена на файловой системе, поддерживающей блокировки.</translation>
    </message>
    <message>
        <source>%1 is still being written by another program (%2). Nothing was imported; wait until that program has finished, then start paytrans again.</source>
        <translation>Файл %1 ещё записывает другая программа (%2). Ничего не перенесено; дождитесь, пока она закончит, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>its header counts a row that is not yet whole</source>
        <translation>в его заголовке учтена строка, которая ещё не записана целиком</translation>
    </message>
    <message>
        <source>a whole row follows the rows its header counts</source>
        <translation>после строк, учтённых в заголовке, есть ещё целая строка</translation>
    </message>
    <message>
        <source>its header marks a transaction that is not finished</source>
        <translation>в его заголовке отмечена незавершённая транзакция</translation>
    </message>
    <message>
        <source>%1 has an index (%2), which paytrans would leave out of date when it marks the rows it imports. Nothing was imported; have the producing program write the table without an index.</source>
        <translation>У файла %1 есть индекс (%2), который устареет, когда paytrans пометит перенесённые строки. Ничего не перенесено; настройте программу-источник так, чтобы она записывала таблицу без индекса.</translation>
    </message>
    <message>
        <source>its header names a production index</source>
        <translation>в его заголовке указан производственный индекс</translation>
    </message>
    <message>
        <source>%1 was removed or replaced while paytrans was importing, so another paytrans could start on the same folder. Nothing was imported. Do not remove paytrans.lock while paytrans runs; start paytrans again.</source>
        <translation>Файл %1 удалили или заменили во время переноса, и в той же папке мог запуститься другой экземпляр paytrans. Ничего не перенесено. Не удаляйте paytrans.lock, пока работает paytrans; запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>its checksum does not match: it is damaged</source>
        <translation>его контрольная сумма не сходится: он повреждён</translation>
    </message>
    <message>
        <source>it holds more than a journal</source>
        <translation>в нём есть что-то кроме журнала</translation>
    </message>
    <message>
        <source>The run&apos;s journal is kept in %1.</source>
        <translation>Журнал переноса сохранён в %1.</translation>
    </message>
    <message>
        <source>%1 was changed by another program after the run&apos;s documents were added to the database (row %2 is neither as paytrans read it nor as paytrans writes it), so paytrans cannot mark the imported documents in it without undoing that change. Nothing was changed in the exchange files. Put the row back as it was, or remove the documents the run imported from the file by hand and then delete %3; then start paytrans again.</source>
        <translation>Файл %1 изменила другая программа после того, как документы переноса были добавлены в базу данных (строка %2 не такая, какой её прочитал paytrans, и не такая, какой он её записывает), поэтому paytrans не может пометить в нём перенесённые документы, не отменив это изменение. В файлах обмена ничего не изменено. Верните строку как было или удалите перенесённые документы из файла вручную, а затем удалите %3; после этого запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 was changed by another program after the run&apos;s documents were added to the database (its header, its fields or the rows paytrans read are not what they were), so paytrans cannot mark the imported documents in it. Nothing was changed in the exchange files. Put the file back as it was, or remove the documents the run imported from the file by hand and then delete %2; then start paytrans again.</source>
        <translation>Файл %1 изменила другая программа после того, как документы переноса были добавлены в базу данных (его заголовок, поля или прочитанные paytrans строки стали другими), поэтому paytrans не может пометить в нём перенесённые документы. В файлах обмена ничего не изменено. Верните файл как было или удалите перенесённые документы из файла вручную, а затем удалите %2; после этого запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The run interrupted in %1 has not ended in the database yet (its transaction %2 is still open). Nothing was changed; start paytrans again in a few minutes.</source>
        <translation>Прерванный перенос из %1 ещё не завершился в базе данных (его транзакция %2 ещё открыта). Ничего не изменено; запустите paytrans снова через несколько минут.</translation>
    </message>
    <message>
        <source>The run interrupted in %1 wrote to the database %2 (created %3), but the settings now name %4 (created %5). Nothing was changed. Restore the settings, or, if the run&apos;s documents are not in the database the settings name, delete %6 and start paytrans again.</source>
        <translation>Прерванный перенос из %1 записывал в базу данных %2 (создана %3), а в настройках теперь указана %4 (создана %5). Ничего не изменено. Верните настройки или, если документов переноса нет в базе, указанной в настройках, удалите %6 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>paytrans cannot tell whether the run interrupted in %1 added its documents to the database: FACIALFINCAPTION holds rows with the IDs of the run&apos;s documents, but none written by the run&apos;s transaction %2. Nothing was changed. %3 If the run&apos;s documents are not in the database, delete %4 and start paytrans again.</source>
        <translation>paytrans не может определить, добавил ли прерванный перенос из %1 свои документы в базу данных: в FACIALFINCAPTION есть строки с ID документов переноса, но ни одна не записана его транзакцией %2. Ничего не изменено. %3 Если документов переноса в базе нет, удалите %4 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>it is not a record of imports of this paytrans</source>
        <translation>это не учёт переносов этой версии paytrans</translation>
    </message>
    <message>
        <source>The record of imports %1 cannot be read: %2. Nothing was changed. paytrans keeps in it what the last runs imported, so that no document is imported twice; restore it from a backup, or move it away if no document of the exchange files was imported before, then start paytrans again.</source>
        <translation>Не удалось прочитать учёт переносов %1: %2. Ничего не изменено. В нём paytrans хранит, что перенесли последние переносы, чтобы ни один документ не был перенесён дважды; восстановите его из резервной копии или, если ни один документ из файлов обмена ещё не переносился, уберите его, затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1, row %2, has its ID from before the last run (%3) again instead of %4, which the last run gave it and its lines: a program wrote the row back from an old copy. Nothing was imported. Set the row&apos;s ID to %4 (or have the producing program read the row again before it writes it), then start paytrans again.</source>
        <translation>В файле %1 у строки %2 снова ID, который был до последнего переноса (%3), вместо %4, присвоенного ей и её строкам последним переносом: какая-то программа записала строку из старой копии. Ничего не перенесено. Исправьте ID строки на %4 (или настройте программу-источник перечитывать строку перед записью) и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>Rows marked deleted removed: %1 from caption.DBF, %2 from detail.DBF.</source>
        <translation>Убрано строк, помеченных как удалённые: %1 из caption.DBF, %2 из detail.DBF.</translation>
    </message>
    <message>
        <source>settings file %1, line %2: history_years must be a whole number of years from 1 to 100, not &quot;%3&quot;.</source>
        <translation>файл настроек %1, строка %2: history_years должно быть целым числом лет от 1 до 100, а не «%3».</translation>
    </message>
    <message>
        <source>Documents the next run imports once more: %1.</source>
        <translation>Документов, которые следующий перенос перенесёт ещё раз: %1.</translation>
    </message>
    <message>
        <source>settings file %1, line %2: record_locks must be byte ranges such as 1000000000- or 0x7FFFFFFE-0x7FFFFFFF (from-to, or from- for all after it), separated by commas, not &quot;%3&quot;.</source>
        <translation>файл настроек %1, строка %2: record_locks — это диапазоны байтов, например 1000000000- или 0x7FFFFFFE-0x7FFFFFFF (от-до или от- для всех байтов после), через запятую, а не «%3».</translation>
    </message>
    <message>
        <source>settings file %1, line %2: %3 must be yes or no, not &quot;%4&quot;.</source>
        <translation>файл настроек %1, строка %2: %3 должно быть yes или no, а не «%4».</translation>
    </message>
    <message>
        <source>%1 and %2 in %3 are the same file (one is a link to the other), but the headers and their lines need a file each. Put the two tables back as two files.</source>
        <translation>%1 и %2 в %3 — один и тот же файл (один из них ссылается на другой), а для заголовков и их строк нужно по отдельному файлу. Верните две таблицы в два файла.</translation>
    </message>
    <message>
        <source>settings file %1, lines %2 and %3: &quot;%4&quot; in [%5] is set twice. Keep the line with the value meant.</source>
        <translation>файл настроек %1, строки %2 и %3: «%4» в [%5] задан дважды. Оставьте строку с нужным значением.</translation>
    </message>
    <message>
        <source>The report cannot be written to %1: that is %2, which paytrans works with, and the report would replace it. Name another file with --report.</source>
        <translation>Отчёт нельзя записать в %1: это %2, с которым работает paytrans, и отчёт заменил бы его. Укажите другой файл в --report.</translation>
    </message>
    <message>
        <source>the settings file</source>
        <translation>файл настроек</translation>
    </message>
    <message>
        <source>the database file</source>
        <translation>файл базы данных</translation>
    </message>
    <message>
        <source>%1 in the exchange folder</source>
        <translation>%1 в папке обмена</translation>
    </message>
    <message>
        <source>The report could not be written into %1.</source>
        <translation>Не удалось записать отчёт в %1.</translation>
    </message>
    <message>
        <source>The run was stopped by signal %1 before its documents were added to the database. Nothing was changed.</source>
        <translation>Запуск остановлен сигналом %1 до того, как его документы были добавлены в базу данных. Ничего не изменено.</translation>
    </message>
    <message>
        <source>the display %1 does not answer, so paytrans runs without its window.</source>
        <translation>дисплей %1 не отвечает, поэтому paytrans работает без окна.</translation>
    </message>
    <message>
        <source>The documents were added to the database, but the exchange files could not be finished: %1 The next start of paytrans finishes them.</source>
        <translation>Документы добавлены в базу данных, но файлы обмена не удалось завершить: %1 Следующий запуск paytrans завершит их.</translation>
    </message>
    <message>
        <source>Try &apos;paytrans --help&apos; for the options.</source>
        <translation>Список параметров: paytrans --help.</translation>
    </message>
    <message>
        <source>Rejected: document %1 of %2, amount %3: %4</source>
        <translation>Отклонён документ %1 от %2 на сумму %3: %4</translation>
    </message>
    <message>
        <source>%1 The database engine says: %2</source>
        <translation>%1 Сообщение сервера баз данных: %2</translation>
    </message>
    <message>
        <source>The settings file %1 gives no password under [tolm] for the user %2, and the database %3 asks for one. Add &quot;password = ...&quot; under [tolm], or set ISC_PASSWORD.</source>
        <translation>В файле настроек %1 в разделе [tolm] нет пароля для пользователя %2, а база данных %3 его требует. Добавьте «password = ...» в раздел [tolm] или задайте ISC_PASSWORD.</translation>
    </message>
    <message>
        <source>The database %3 does not accept the user %2 with the password that the settings file %1 gives under [tolm]. Correct &quot;user&quot; or &quot;password&quot; there.</source>
        <translation>База данных %3 не принимает пользователя %2 с паролем из раздела [tolm] файла настроек %1. Исправьте там «user» или «password».</translation>
    </message>
    <message>
        <source>The database file %2, named by &quot;server&quot; under [tolm] in the settings file %1, does not exist. Correct the path there.</source>
        <translation>Файл базы данных %2, указанный в &quot;server&quot; в разделе [tolm] файла настроек %1, не существует. Исправьте там путь.</translation>
    </message>
    <message>
        <source>The database file %2, named by &quot;server&quot; under [tolm] in the settings file %1, cannot be opened by this user. Give the user read and write access to it, or name a database server (host:path) there instead.</source>
        <translation>Файл базы данных %2, указанный в &quot;server&quot; в разделе [tolm] файла настроек %1, недоступен этому пользователю. Дайте пользователю права на чтение и запись этого файла или укажите там сервер баз данных (хост:путь).</translation>
    </message>
    <message>
        <source>&quot;server&quot; under [tolm] in the settings file %1 is %2, a Windows path, which this system cannot open. Give the database file&apos;s path on this machine, or host:path of a database server.</source>
        <translation>&quot;server&quot; в разделе [tolm] файла настроек %1 — это %2, путь Windows, который эта система открыть не может. Укажите путь к файлу базы данных на этом компьютере или хост:путь сервера баз данных.</translation>
    </message>
    <message>
        <source>The database file %2, named by &quot;server&quot; under [tolm] in the settings file %1, needs the embedded database engine, which is not installed: install the package firebird3.0-server-core, or name a database server (host:path) there instead.</source>
        <translation>Для файла базы данных %2, указанного в &quot;server&quot; в разделе [tolm] файла настроек %1, нужен встроенный сервер баз данных, а он не установлен: установите пакет firebird3.0-server-core или укажите там сервер баз данных (хост:путь).</translation>
    </message>
    <message>
        <source>No database server answers at %2, named by &quot;server&quot; under [tolm] in the settings file %1. Check the host name and the port there, and that the server runs.</source>
        <translation>По адресу %2, указанному в &quot;server&quot; в разделе [tolm] файла настроек %1, не отвечает ни один сервер баз данных. Проверьте там имя хоста и порт, а также что сервер запущен.</translation>
    </message>
    <message>
        <source>The database file %2 is open in another database engine (a server, or another program that opens it itself). Close it there, or reach it through that server: host:path as &quot;server&quot; under [tolm] in the settings file %1.</source>
        <translation>Файл базы данных %2 открыт другим сервером баз данных (сервером или другой программой, которая открывает его сама). Закройте его там или обращайтесь к нему через этот сервер: хост:путь в &quot;server&quot; в разделе [tolm] файла настроек %1.</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сумма</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Получатель</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Rejected documents %1</source>
        <translation>Отклонённые документы %1</translation>
    </message>
    <message>
        <source>Line in detail.DBF</source>
        <translation>Строка в detail.DBF</translation>
    </message>
    <message>
        <source>Line code</source>
        <translation>Код строки</translation>
    </message>
    <message>
        <source>%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be able to write it: make %3 writable for %2, then start paytrans again.</source>
        <translation>Файл %1 доступен paytrans (пользователь %2) только для чтения. paytrans помечает в этом файле перенесённые документы, поэтому должен иметь право записи: разрешите пользователю %2 запись в %3 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be able to write it: make it writable with chmod u+w %3, then start paytrans again.</source>
        <translation>Файл %1 доступен paytrans (пользователь %2) только для чтения. paytrans помечает в этом файле перенесённые документы, поэтому должен иметь право записи: разрешите запись командой chmod u+w %3 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be able to write it: %3 belongs to the user %4, so %4 or an administrator must make it writable for %2, then start paytrans again.</source>
        <translation>Файл %1 доступен paytrans (пользователь %2) только для чтения. paytrans помечает в этом файле перенесённые документы, поэтому должен иметь право записи: %3 принадлежит пользователю %4, поэтому разрешить пользователю %2 запись в него должен %4 или администратор; затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>paytrans (user %2) may not write in the exchange folder %1. It keeps its lock file paytrans.lock there and marks the documents it imports in the exchange files, so it must be able to write there: make the folder writable for %2, then start paytrans again.</source>
        <translation>paytrans (пользователь %2) не может писать в папку обмена %1. paytrans держит там файл блокировки paytrans.lock и помечает перенесённые документы в файлах обмена, поэтому должен иметь право записи в этой папке: разрешите пользователю %2 запись в папку и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>paytrans (user %2) may not write its lock file %1, which another user&apos;s paytrans made. Make it writable for %2, or remove it while no paytrans runs, then start paytrans again.</source>
        <translation>paytrans (пользователь %2) не может писать в файл блокировки %1, созданный paytrans другого пользователя. Разрешите пользователю %2 запись в него или удалите его, пока paytrans не работает, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 (document number %2)</source>
        <translation>%1 (документ номер %2)</translation>
    </message>
    <message>
        <source>The settings file %1 was not found. Set it up in the settings window: paytrans --settings; or copy the example /usr/share/doc/paytrans/examples/paytrans.ini there and fill it in (see man paytrans); or name another file with --config FILE.</source>
        <translation>Файл настроек %1 не найден. Задайте настройки в окне настроек: paytrans --settings; или скопируйте туда пример /usr/share/doc/paytrans/examples/paytrans.ini и заполните его (см. man paytrans); или укажите другой файл параметром --config ФАЙЛ.</translation>
    </message>
    <message>
        <source>Choose the exchange folder, the one that holds caption.DBF and detail.DBF.</source>
        <translation>Выберите папку обмена, в которой лежат caption.DBF и detail.DBF.</translation>
    </message>
    <message>
        <source>Give the database: its file, or host:path of a database server (host/port:path with a port).</source>
        <translation>Укажите базу данных: её файл или хост:путь сервера баз данных (хост/порт:путь, если нужен порт).</translation>
    </message>
    <message>
        <source>Give the database user.</source>
        <translation>Укажите пользователя базы данных.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a line break, which a settings file cannot keep. Remove it.</source>
        <translation>Поле «%1» содержит перевод строки, который файл настроек сохранить не может. Уберите его.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; starts or ends with a blank, which a settings file drops. Remove the blank, or, for the password, do not keep it in the file.</source>
        <translation>Поле «%1» начинается или заканчивается пробелом, а файл настроек такие пробелы отбрасывает. Уберите пробел или, если это пароль, не храните его в файле.</translation>
    </message>
    <message>
        <source>The folder %1 for the settings file could not be made: %2</source>
        <translation>Не удалось создать папку %1 для файла настроек: %2</translation>
    </message>
    <message>
        <source>Exchange folder</source>
        <translation>Папка обмена</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>База данных</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>the settings window needs a display. Write the settings file %1 by hand instead, starting from the example /usr/share/doc/paytrans/examples/paytrans.ini (see man paytrans).</source>
        <translation>для окна настроек нужен дисплей. Вместо этого напишите файл настроек %1 вручную, взяв за основу пример /usr/share/doc/paytrans/examples/paytrans.ini (см. man paytrans).</translation>
    </message>
    <message>
        <source>not there</source>
        <translation>файла там нет</translation>
    </message>
    <message>
        <source>The Firebird client (fbclient.dll) was not found. Install the Firebird 3 client (64-bit), or copy fbclient.dll beside paytrans.exe. Places looked in:%1</source>
        <translation>Клиент Firebird (fbclient.dll) не найден. Установите клиент Firebird 3 (64-разрядный) или скопируйте fbclient.dll в папку с paytrans.exe. Где искали:%1</translation>
    </message>
    <message>
        <source>%1 on the system&apos;s search path</source>
        <translation>%1 в системных путях поиска</translation>
    </message>
    <message>
        <source>Rejected documents</source>
        <translation>Отклонённые документы</translation>
    </message>
    <message>
        <source>The workbook %1 could not be written: %2</source>
        <translation>Не удалось записать книгу %1: %2</translation>
    </message>
    <message>
        <source>This build of paytrans cannot save workbooks; save as CSV instead.</source>
        <translation>Эта сборка paytrans не сохраняет книги Excel; сохраните в CSV.</translation>
    </message>
    <message>
        <source>Windows refused to create the program&apos;s window (error %1).</source>
        <translation>Windows не смогла создать окно программы (ошибка %1).</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Save as CSV...</source>
        <translation>Сохранить как CSV...</translation>
    </message>
    <message>
        <source>Save rejected documents</source>
        <translation>Сохранить отклонённые документы</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>The rejected documents could not be copied: another program holds the clipboard.</source>
        <translation>Не удалось скопировать отклонённые документы: буфер обмена занят другой программой.</translation>
    </message>
    <message>
        <source>The settings file %1 was not found. Set it up in the settings window: paytrans --settings; or copy the example %2 there and fill it in (see paytrans.txt beside paytrans.exe); or name another file with --config FILE.</source>
        <translation>Файл настроек %1 не найден. Задайте настройки в окне настроек: paytrans --settings; или скопируйте туда пример %2 и заполните его (см. paytrans.txt рядом с paytrans.exe); или укажите другой файл параметром --config ФАЙЛ.</translation>
    </message>
    <message>
        <source>The settings file %1 holds a password but other users can read it. Make it private: in the file&apos;s Properties, on the Security tab, leave access only to yourself, SYSTEM and Administrators; or run: icacls &quot;%1&quot; /inheritance:r /grant:r &quot;%USERNAME%&quot;:F /remove *S-1-1-0 *S-1-5-11 *S-1-5-32-545 *S-1-5-32-546</source>
        <translation>В файле настроек %1 есть пароль, но его могут читать другие пользователи. Закройте к нему доступ: в свойствах файла, на вкладке «Безопасность», оставьте доступ только себе, СИСТЕМЕ и Администраторам; или выполните: icacls &quot;%1&quot; /inheritance:r /grant:r &quot;%USERNAME%&quot;:F /remove *S-1-1-0 *S-1-5-11 *S-1-5-32-545 *S-1-5-32-546</translation>
    </message>
    <message>
        <source>there is no run log: LOCALAPPDATA is not set</source>
        <translation>журнала переносов нет: не задана переменная LOCALAPPDATA</translation>
    </message>
    <message>
        <source>row %1 of %2 is not a record: %3. The file is damaged: a program wrote it at a row count that was no longer true, or a write into it was cut short. Nothing was imported. Restore %2 from a copy, or have the producing system write it again, then start paytrans again.</source>
        <translation>строка %1 файла %2 — не запись: %3. Файл повреждён: программа записала его по уже неверному числу строк, или запись в него оборвалась. Ничего не перенесено. Восстановите %2 из копии или попросите систему, которая его пишет, записать его заново, затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>it begins with the end mark 0x1A of the rows</source>
        <translation>она начинается с метки конца строк 0x1A</translation>
    </message>
    <message>
        <source>all of its %1 bytes are zeros</source>
        <translation>все её %1 байт — нули</translation>
    </message>
    <message>
        <source>%1 holds an ID above the 32 bits of the exchange&apos;s IDs: its highest ID is %2, and paytrans numbers the documents it imports above the highest ID, from 1 to 4294967295. Nothing was imported. The rows of %1 with IDs above 4294967295 were not written by paytrans: have the database&apos;s administrator look into them (SELECT ID FROM %1 WHERE ID &gt; 4294967295), then start paytrans again.</source>
        <translation>В таблице %1 есть ID больше 32 бит, отведённых на ID в файлах обмена: наибольший ID — %2, а paytrans нумерует переносимые документы выше наибольшего ID, от 1 до 4294967295. Ничего не перенесено. Строки %1 с ID больше 4294967295 записал не paytrans: попросите администратора базы данных разобраться с ними (SELECT ID FROM %1 WHERE ID &gt; 4294967295), затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>not enough memory to read %1 (%2 MB): paytrans reads the whole file at once. Close other programs, or give paytrans more memory, then start paytrans again.</source>
        <translation>не хватает памяти, чтобы прочитать %1 (%2 МБ): paytrans читает файл целиком. Закройте другие программы или дайте paytrans больше памяти, затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The exchange folder %1 is on a file system mounted read-only at %2. paytrans keeps its lock file paytrans.lock there and marks the documents it imports in the exchange files, so it must be able to write there: have %2 mounted for writing, or copy the exchange files to a folder that can be written and name it as &quot;path&quot; under [1c] in the settings, then start paytrans again.</source>
        <translation>Папка обмена %1 лежит в файловой системе, смонтированной только для чтения в %2. paytrans держит там свой файл блокировки paytrans.lock и отмечает переносимые документы в файлах обмена, поэтому ему нужно там писать: пусть %2 смонтируют для записи, или скопируйте файлы обмена в папку, доступную для записи, и укажите её в &quot;path&quot; в разделе [1c] настроек, затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The settings file %1, the settings of every user of this machine, gives no password under [tolm] for the user %2, and the database %3 asks for one. Give it in a settings file of your own, %4 (paytrans --settings writes one that only you can read), or in ISC_PASSWORD.</source>
        <translation>В файле настроек %1, общем для всех пользователей этого компьютера, в разделе [tolm] нет пароля пользователя %2, а база данных %3 его требует. Укажите пароль в своём файле настроек %4 (paytrans --settings создаст такой, доступный только вам) или в ISC_PASSWORD.</translation>
    </message>
    <message>
        <source>The database %3 does not accept the user %2 with the password that ISC_PASSWORD gives (it wins over the settings file&apos;s). Correct ISC_PASSWORD, or unset it, or correct &quot;user&quot; under [tolm] in the settings file %1.</source>
        <translation>База данных %3 не принимает пользователя %2 с паролем из ISC_PASSWORD (он главнее пароля из файла настроек). Исправьте ISC_PASSWORD или уберите её, или исправьте «user» в разделе [tolm] файла настроек %1.</translation>
    </message>
    <message>
        <source>The database %3 does not accept the user %2 with the password typed in. Start paytrans again and type the password of %2, or correct &quot;user&quot; under [tolm] in the settings file %1.</source>
        <translation>База данных %3 не принимает пользователя %2 с введённым паролем. Запустите paytrans снова и введите пароль пользователя %2 или исправьте «user» в разделе [tolm] файла настроек %1.</translation>
    </message>
    <message>
        <source>This user cannot enter the database engine&apos;s lock folder %1, which the engine needs to open the database file %2. Add the user to the group %5 (sudo adduser %4 %5, then log in again), or name a database server (host:path) as &quot;server&quot; under [tolm] in the settings file %3.</source>
        <translation>У этого пользователя нет доступа к папке блокировок сервера баз данных %1, без которой нельзя открыть файл базы данных %2. Добавьте пользователя в группу %5 (sudo adduser %4 %5, затем войдите в систему заново) или укажите сервер баз данных (хост:путь) в &quot;server&quot; в разделе [tolm] файла настроек %3.</translation>
    </message>
    <message>
        <source>This user cannot enter the database engine&apos;s lock folder %1, which the engine needs to open the database file %2. The group %5 that may enter it comes with the package firebird3.0-server, which is not installed: install it (sudo apt install firebird3.0-server), add the user to the group (sudo adduser %4 %5, then log in again), or name a database server (host:path) as &quot;server&quot; under [tolm] in the settings file %3.</source>
        <translation>У этого пользователя нет доступа к папке блокировок сервера баз данных %1, без которой нельзя открыть файл базы данных %2. Группа %5, которой доступна эта папка, появляется с пакетом firebird3.0-server, а он не установлен: установите его (sudo apt install firebird3.0-server), добавьте пользователя в группу (sudo adduser %4 %5, затем войдите в систему заново) или укажите сервер баз данных (хост:путь) в &quot;server&quot; в разделе [tolm] файла настроек %3.</translation>
    </message>
    <message>
        <source>The exchange folder %2, named by &quot;path&quot; under [1c] in the settings file %1, is a file, not a folder. Name the folder that holds caption.DBF and detail.DBF there (for this file, %3), then start paytrans again.</source>
        <translation>Папка обмена %2, указанная в &quot;path&quot; в разделе [1c] файла настроек %1, — это файл, а не папка. Укажите там папку, в которой лежат caption.DBF и detail.DBF (для этого файла — %3), затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The settings file %1 holds a password, but it is the settings of every user of this machine, which they must be able to read. Take the password out of it, and give it in a settings file of your own, %2 (paytrans --settings writes one that only you can read), or in ISC_PASSWORD.</source>
        <translation>В файле настроек %1 есть пароль, но это настройки всех пользователей этого компьютера, и все они должны его читать. Уберите из него пароль и укажите его в своём файле настроек %2 (paytrans --settings создаст такой, доступный только вам) или в ISC_PASSWORD.</translation>
    </message>
    <message>
        <source>The database server at %2, named by &quot;server&quot; under [tolm] in the settings file %1, did not answer within %3 seconds. Check that the host name and the port there name a database server and that it runs; if the server is only slow to answer, allow it more seconds with &quot;timeout = ...&quot; under [tolm] there.</source>
        <translation>Сервер баз данных по адресу %2, указанному в &quot;server&quot; в разделе [tolm] файла настроек %1, не ответил за %3 с. Проверьте, что имя хоста и порт там указывают на сервер баз данных и что он запущен; если сервер лишь медленно отвечает, дайте ему больше секунд строкой &quot;timeout = ...&quot; в разделе [tolm] там же.</translation>
    </message>
    <message>
        <source>The database server named by &quot;server&quot; under [tolm] in the settings file %1 (%2) cannot open the database file there: the file does not exist on the server&apos;s machine, or the user the server runs as may not read and write it. Correct the path after the host name (a path on the server&apos;s machine), or give the server&apos;s user access to the file.</source>
        <translation>Сервер баз данных, указанный в &quot;server&quot; в разделе [tolm] файла настроек %1 (%2), не может открыть там файл базы данных: файла нет на машине сервера, или пользователю, от имени которого работает сервер, нельзя его читать и записывать. Исправьте путь после имени хоста (это путь на машине сервера) или дайте пользователю сервера доступ к файлу.</translation>
    </message>
    <message>
        <source>settings file %1, line %2: timeout under [tolm] must be a whole number of seconds from 1 to %3, not &quot;%4&quot;.</source>
        <translation>файл настроек %1, строка %2: timeout в разделе [tolm] — это целое число секунд от 1 до %3, а не «%4».</translation>
    </message>
    <message>
        <source>paytrans ran out of memory. Close other programs, or give paytrans more memory, then start paytrans again.</source>
        <translation>paytrans не хватило памяти. Закройте другие программы или дайте paytrans больше памяти, затем запустите paytrans снова.</translation>
    </message>
    <message>
        <source>Another paytrans, of the user %2 on %3, is already importing from %1. Wait until it has finished, then start paytrans again.</source>
        <translation>Другой экземпляр paytrans, пользователя %2 на компьютере %3, уже переносит документы из %1. Дождитесь, пока он закончит, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The exchange folder %1 could not be opened: %2</source>
        <translation>Не удалось открыть папку обмена %1: %2</translation>
    </message>
    <message>
        <source>The exchange folder %1 may be written by every user of this computer and has no sticky bit, so anyone could remove or replace the files paytrans keeps there. Nothing was changed. Take the write permission away from the others (chmod o-w %1), or share the folder with a group as the manual describes, then start paytrans again.</source>
        <translation>В папку обмена %1 может писать любой пользователь этого компьютера, и у неё нет бита sticky, поэтому кто угодно может удалить или подменить файлы, которые paytrans там держит. Ничего не изменено. Отнимите право записи у остальных (chmod o-w %1) или откройте папку для группы, как описано в руководстве, и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The exchange folder %1 may be written by every user of this computer, and paytrans runs as root, whom a link another user planted there could send anywhere. Nothing was changed. Start paytrans as the user the folder is for, or take the write permission away from the others (chmod o-w %1), then start paytrans again.</source>
        <translation>В папку обмена %1 может писать любой пользователь этого компьютера, а paytrans запущен от имени root, которого подложенная другим пользователем ссылка может направить куда угодно. Ничего не изменено. Запустите paytrans от имени пользователя, для которого предназначена папка, или отнимите право записи у остальных (chmod o-w %1), и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 is a symbolic link. paytrans keeps its own file or folder under that name and follows no link there, so that nobody can have it write elsewhere. Nothing was changed. Remove the link, then start paytrans again.</source>
        <translation>%1 в %2 — символическая ссылка. Под этим именем paytrans держит свой файл или папку и не переходит там по ссылкам, чтобы никто не мог заставить его писать в другое место. Ничего не изменено. Удалите ссылку и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 is not a plain file with a single name, which paytrans keeps under that name (it is a folder, a device, a pipe or a second name of another file). Nothing was changed. Move it away, then start paytrans again.</source>
        <translation>%1 в %2 — не обычный файл с единственным именем, какой paytrans держит под этим именем (это папка, устройство, канал или второе имя другого файла). Ничего не изменено. Уберите его и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 is not a folder, which paytrans keeps under that name. Nothing was changed. Move it away, then start paytrans again.</source>
        <translation>%1 в %2 — не папка, какую paytrans держит под этим именем. Ничего не изменено. Уберите его и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 belongs to the user %3, who neither runs this paytrans (user %4) nor owns the folder, and it is not of the folder&apos;s group. paytrans takes only its own files under that name. Nothing was changed. If %3 does not run paytrans there, remove it, then start paytrans again.</source>
        <translation>%1 в %2 принадлежит пользователю %3, который не запускал этот paytrans (пользователь %4) и не владеет папкой, и файл не принадлежит группе папки. Под этим именем paytrans берёт только свои файлы. Ничего не изменено. Если %3 не запускает там paytrans, удалите файл и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 was replaced while paytrans was working: it now names something else, perhaps a link. paytrans did not touch what it names. Find out who put it there and remove it, then start paytrans again.</source>
        <translation>%1 в %2 подменили, пока paytrans работал: теперь это имя указывает на другое, возможно на ссылку. paytrans не тронул то, на что оно указывает. Выясните, кто его туда поместил, удалите его и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 in %2 could not be opened: %3</source>
        <translation>Не удалось открыть %1 в %2: %3</translation>
    </message>
    <message>
        <source>%1 could not be removed from %2: %3</source>
        <translation>Не удалось удалить %1 из %2: %3</translation>
    </message>
    <message>
        <source>Parameter %1 is not a BLOB</source>
        <translation>Параметр %1 не BLOB</translation>
    </message>
    <message>
        <source>Column %1 is not a BLOB</source>
        <translation>Столбец %1 не BLOB</translation>
    </message>
    <message>
        <source>The database %1 is not prepared for paytrans: it lacks %2, where paytrans records each import. Nothing was changed. An administrator prepares it once with: paytrans --prepare-database. Where the database must not be changed, &quot;history = folder&quot; under [tolm] in the settings keeps the record in the exchange folder instead.</source>
        <translation>База данных %1 не подготовлена для paytrans: в ней нет %2, где paytrans записывает каждый перенос. Ничего не изменено. Администратор готовит базу один раз командой: paytrans --prepare-database. Если базу менять нельзя, настройка «history = folder» в разделе [tolm] хранит записи о переносах в папке обмена.</translation>
    </message>
    <message>
        <source>the row of its identity in PAYTRANS_INSTANCE</source>
        <translation>строки с её идентификатором в PAYTRANS_INSTANCE</translation>
    </message>
    <message>
        <source>The database %1 holds the objects of paytrans in version %2, this paytrans needs version %3. Nothing was changed. Bring them up to date with: paytrans --prepare-database</source>
        <translation>В базе данных %1 объекты paytrans версии %2, а этому paytrans нужна версия %3. Ничего не изменено. Обновите их командой: paytrans --prepare-database</translation>
    </message>
    <message>
        <source>The database %1 holds the objects of paytrans in version %2, made by a newer paytrans; this one knows version %3. Nothing was changed. Use the newer paytrans.</source>
        <translation>В базе данных %1 объекты paytrans версии %2, созданные более новым paytrans; этот знает версию %3. Ничего не изменено. Используйте более новый paytrans.</translation>
    </message>
    <message>
        <source>create table %1: %2</source>
        <translation>создать таблицу %1: %2</translation>
    </message>
    <message>
        <source>write the database&apos;s identity into %1</source>
        <translation>записать идентификатор базы данных в %1</translation>
    </message>
    <message>
        <source>raise the objects&apos; version from %1 to %2</source>
        <translation>повысить версию объектов с %1 до %2</translation>
    </message>
    <message>
        <source>grant SELECT, INSERT, UPDATE, DELETE on %1 to %2</source>
        <translation>дать права SELECT, INSERT, UPDATE, DELETE на %1 для %2</translation>
    </message>
    <message>
        <source>one row: the identity of this database and the version of the objects of paytrans</source>
        <translation>одна строка: идентификатор этой базы данных и версия объектов paytrans</translation>
    </message>
    <message>
        <source>a row for each import run: its exchange folder, the server&apos;s time, its transaction, whether its changes to the exchange files are finished, and its documents</source>
        <translation>строка на каждый перенос: его папка обмена, время сервера, его транзакция, закончены ли его изменения в файлах обмена, и его документы</translation>
    </message>
    <message>
        <source>a row for each imported document: the month of its date, its content digest, its ID in the target, its run&apos;s time and transaction, for telling a document sent again</source>
        <translation>строка на каждый перенесённый документ: месяц его даты, хэш его содержания, его ID в базе, время и транзакция его переноса, чтобы узнать документ, присланный повторно</translation>
    </message>
    <message>
        <source>the allowances to import a document sent again once more (paytrans --allow-again)</source>
        <translation>разрешения ещё раз перенести документ, присланный повторно (paytrans --allow-again)</translation>
    </message>
    <message>
        <source>Another paytrans run imported into the database %1 while this run checked its documents, or is committing now. This run imported nothing and changed nothing in the exchange files. Start paytrans again: it checks the documents against what the other run imported.</source>
        <translation>Другой перенос paytrans загрузил документы в базу данных %1, пока этот перенос проверял свои, или завершает загрузку сейчас. Этот перенос ничего не загрузил и ничего не изменил в файлах обмена. Запустите paytrans снова: он сверит документы с тем, что загрузил другой перенос.</translation>
    </message>
    <message>
        <source>%1 (the database said: %2)</source>
        <translation>%1 (ответ базы данных: %2)</translation>
    </message>
    <message>
        <source>settings file %1, line %2: history must be database (the record of imports in the target database) or folder (in the exchange folder alone), not &quot;%3&quot;.</source>
        <translation>файл настроек %1, строка %2: history должно быть database (записи о переносах в базе данных) или folder (только в папке обмена), а не «%3».</translation>
    </message>
    <message>
        <source>paytrans prepares the database %1:</source>
        <translation>paytrans готовит базу данных %1:</translation>
    </message>
    <message>
        <source>The database %1 is prepared for paytrans (identity %2).</source>
        <translation>База данных %1 подготовлена для paytrans (идентификатор %2).</translation>
    </message>
    <message>
        <source>The database %1 is already prepared for paytrans (identity %2); nothing to create.</source>
        <translation>База данных %1 уже подготовлена для paytrans (идентификатор %2); создавать нечего.</translation>
    </message>
    <message>
        <source>paytrans removes from the database %1, with the record of its imports:</source>
        <translation>paytrans удаляет из базы данных %1, вместе с записями о переносах:</translation>
    </message>
    <message>
        <source>drop table %1</source>
        <translation>удалить таблицу %1</translation>
    </message>
    <message>
        <source>The objects of paytrans are removed from the database %1.</source>
        <translation>Объекты paytrans удалены из базы данных %1.</translation>
    </message>
    <message>
        <source>The database %1 holds no objects of paytrans.</source>
        <translation>В базе данных %1 нет объектов paytrans.</translation>
    </message>
    <message>
        <source>it is not a record of a run&apos;s documents</source>
        <translation>это не запись о документах переноса</translation>
    </message>
    <message>
        <source>it was written by a newer paytrans (version %1)</source>
        <translation>её записал более новый paytrans (версия %1)</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>не найден</translation>
    </message>
    <message>
        <source>there, but Windows could not load it: %1</source>
        <translation>файл есть, но Windows не смогла его загрузить: %1</translation>
    </message>
    <message>
        <source>there, but a DLL it needs is missing: %1</source>
        <translation>файл есть, но нет нужной ему библиотеки DLL: %1</translation>
    </message>
    <message>
        <source>there, but it is not the Firebird client (it has no %1)</source>
        <translation>файл есть, но это не клиент Firebird (в нём нет %1)</translation>
    </message>
    <message>
        <source>no Firebird instance recorded</source>
        <translation>установленный Firebird не записан</translation>
    </message>
    <message>
        <source>The Firebird client (fbclient.dll) was found but could not be loaded. Install the Firebird 3 client (64-bit) again, or copy a 64-bit fbclient.dll with the DLLs it needs beside paytrans.exe. Places looked in:%1</source>
        <translation>Клиент Firebird (fbclient.dll) найден, но не загружается. Установите клиент Firebird 3 (64-разрядный) заново или скопируйте 64-разрядный fbclient.dll вместе с нужными ему DLL в папку с paytrans.exe. Где искали:%1</translation>
    </message>
    <message>
        <source>%1 The settings file %2 names it (path in [1c]).</source>
        <translation>%1 Она указана в файле настроек %2 (path в разделе [1c]).</translation>
    </message>
    <message>
        <source>paytrans settings</source>
        <translation>Настройки paytrans</translation>
    </message>
    <message>
        <source>Exchange folder:</source>
        <translation>Папка обмена:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Выбрать...</translation>
    </message>
    <message>
        <source>Choose the folder that holds caption.DBF and detail.DBF.</source>
        <translation>Выберите папку, в которой лежат caption.DBF и detail.DBF.</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>База данных:</translation>
    </message>
    <message>
        <source>Choose file...</source>
        <translation>Выбрать файл...</translation>
    </message>
    <message>
        <source>Database file</source>
        <translation>Файл базы данных</translation>
    </message>
    <message>
        <source>Databases (*.fdb, *.gdb)</source>
        <translation>Базы данных (*.fdb, *.gdb)</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>A database file on this computer, or a database server: host:path, or host/port:path with a port (for example server:C:\Data\tolm.fdb).</source>
        <translation>Файл базы данных на этом компьютере или сервер баз данных: хост:путь, или хост/порт:путь, если нужен порт (например, server:C:\Data\tolm.fdb).</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Пользователь:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>unchanged when left empty</source>
        <translation>если оставить пустым, пароль не изменится</translation>
    </message>
    <message>
        <source>Keep the password in the settings file</source>
        <translation>Хранить пароль в файле настроек</translation>
    </message>
    <message>
        <source>Only you can read the settings file. A password it does not keep is asked for at each start.</source>
        <translation>Файл настроек можете читать только вы. Пароль, который в нём не хранится, запрашивается при каждом запуске.</translation>
    </message>
    <message>
        <source>Check connection</source>
        <translation>Проверить подключение</translation>
    </message>
    <message>
        <source>The connection works: the database has every table paytrans needs.</source>
        <translation>Подключение работает: в базе данных есть все таблицы, нужные paytrans.</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <translation>Настройки сохраняются в %1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>There is no such folder.</source>
        <translation>Такой папки нет.</translation>
    </message>
    <message>
        <source>caption.DBF and detail.DBF are there.</source>
        <translation>caption.DBF и detail.DBF на месте.</translation>
    </message>
    <message>
        <source>Only %1 is there; %2 is missing.</source>
        <translation>Есть только %1; %2 нет.</translation>
    </message>
    <message>
        <source>Neither caption.DBF nor detail.DBF is there yet.</source>
        <translation>Ни caption.DBF, ни detail.DBF здесь пока нет.</translation>
    </message>
    <message>
        <source>no one sees this program&apos;s desktop (window station %1: a scheduled task or a service), so paytrans runs without its window.</source>
        <translation>рабочий стол этой программы никто не видит (станция окон %1: задание планировщика или служба), поэтому paytrans работает без окна.</translation>
    </message>
    <message>
        <source>Usage: paytrans [--batch] [--config FILE] [--report FILE]
       paytrans --settings [--config FILE]
       paytrans --prepare-database [--config FILE]
Imports the payment documents of the exchange tables into the accounting database.

  --batch        run once without a window; report on standard output and error
  --config FILE  read the settings from FILE
  --report FILE  write every document of the run and its outcome to FILE
                 (JSON Lines when FILE ends in .jsonl or .json, a workbook for .xlsx,
                 CSV otherwise)
  --settings     set where the exchange files are and how to reach the database,
                 in the settings window, and exit
  --log          show where the run log is and exit
  --compact      remove the rows marked deleted from the exchange files and exit
                 (with the producing program&apos;s tables closed)
  --prepare-database
                 create the objects of paytrans (PAYTRANS_*) in the database, where
                 it records each import; says first what it creates (an administrator&apos;s
                 task, once per database)
  --remove-from-database
                 drop those objects, and with them the record of the imports
  --allow-again  let the next run import once more the documents rejected
                 as imported before, and exit
  -h, --help     show this text and exit
  --version      show the version and exit

Without a display the program runs as with --batch.
Without a settings file the window first asks for the settings.
Exit status: 0 done (rejected documents stay in the exchange files);
75 the database or the exchange files were busy or did not answer: try again later;
1 any other error (the settings, say): a person must look; 2 wrong command line.
</source>
        <translation>Использование: paytrans [--batch] [--config ФАЙЛ] [--report ФАЙЛ]
       paytrans --settings [--config ФАЙЛ]
       paytrans --prepare-database [--config ФАЙЛ]
Переносит платёжные документы из таблиц обмена в базу данных учёта.

  --batch        выполнить перенос один раз без окна; итоги выводятся в стандартный вывод и поток ошибок
  --config ФАЙЛ  читать настройки из ФАЙЛА
  --report ФАЙЛ  записать в ФАЙЛ каждый документ переноса и его итог
                 (JSON Lines, если имя ФАЙЛА оканчивается на .jsonl или .json, книга Excel для .xlsx,
                 иначе CSV)
  --settings     задать в окне настроек, где лежат файлы обмена и как подключиться к базе данных,
                 и выйти
  --log          показать, где лежит журнал переносов, и выйти
  --compact      убрать из файлов обмена строки, помеченные как удалённые, и выйти
                 (программа-источник должна закрыть свои таблицы)
  --prepare-database
                 создать в базе данных объекты paytrans (PAYTRANS_*), где он записывает
                 каждый перенос; сначала сообщает, что создаст (задача администратора,
                 один раз для базы)
  --remove-from-database
                 удалить эти объекты, а с ними и записи о переносах
  --allow-again  разрешить следующему переносу ещё раз перенести документы,
                 отклонённые как уже загруженные, и выйти
  -h, --help     показать эту справку и выйти
  --version      показать версию и выйти

Без дисплея программа работает так же, как с --batch.
Без файла настроек окно сначала запрашивает настройки.
Код завершения: 0 готово (отклонённые документы остаются в файлах обмена);
75 база данных или файлы обмена были заняты или не ответили: повторите позже;
1 любая другая ошибка (например, в настройках): нужен человек; 2 неверная командная строка.
</translation>
    </message>
    <message>
        <source>the settings window needs the user&apos;s desktop. Write the settings file %1 by hand instead, starting from the example paytrans.ini in the program&apos;s folder.</source>
        <translation>окну настроек нужен рабочий стол пользователя. Вместо этого напишите файл настроек %1 вручную, взяв за основу пример paytrans.ini из папки программы.</translation>
    </message>
    <message>
        <source>The run interrupted in %1 wrote to the database of identity %2, but the database the settings name now has the identity %3. Nothing was changed. Restore the settings, or, if the run&apos;s documents are not in the database the settings name, delete %4 and start paytrans again.</source>
        <translation>Перенос, прерванный в %1, писал в базу данных с идентификатором %2, а база данных, которую сейчас называют настройки, имеет идентификатор %3. Ничего не изменено. Верните настройки или, если документов этого переноса нет в базе данных из настроек, удалите %4 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The database does not hold the interrupted run whose journal is in %3 (the database was restored from a copy taken before the run), so paytrans puts the rows the run changed back as it read them; but row %2 of %1 is neither as paytrans read it nor as paytrans wrote it: another program changed it. Nothing was changed. Put the row back as it was, then delete %3 and start paytrans again.</source>
        <translation>В базе данных нет прерванного переноса, журнал которого лежит в %3 (базу восстановили из копии, снятой до переноса), поэтому paytrans возвращает изменённые переносом строки к прочитанному виду; но строка %2 файла %1 не такая, какой paytrans её прочитал или записал: её изменила другая программа. Ничего не изменено. Верните строку как была, затем удалите %3 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>The database does not hold the interrupted run whose journal is in %2 (the database was restored from a copy taken before the run), so paytrans puts the rows the run changed back as it read them; but another program changed the header of %1, its fields or the rows paytrans read. Nothing was changed. Put the file back as it was, then delete %2 and start paytrans again.</source>
        <translation>В базе данных нет прерванного переноса, журнал которого лежит в %2 (базу восстановили из копии, снятой до переноса), поэтому paytrans возвращает изменённые переносом строки к прочитанному виду; но другая программа изменила заголовок %1, его поля или прочитанные paytrans строки. Ничего не изменено. Верните файл как был, затем удалите %2 и запустите paytrans снова.</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2</source>
        <translation>Не удалось удалить %1: %2</translation>
    </message>
</context>
<context>
    <name>paytrans::PasswordPrompt</name>
    <message>
        <source>The password of the user %1 for the database %2:</source>
        <translation>Пароль пользователя %1 для базы данных %2:</translation>
    </message>
</context>
<context>
    <name>paytrans::RejectedDocumentsView</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Save rejected documents</source>
        <translation>Сохранить отклонённые документы</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx)</source>
        <translation>Книги Excel (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>paytrans::SettingsDialog</name>
    <message>
        <source>paytrans settings</source>
        <translation>Настройки paytrans</translation>
    </message>
    <message>
        <source>unchanged when left empty</source>
        <translation>если оставить пустым, пароль не изменится</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>&amp;Выбрать...</translation>
    </message>
    <message>
        <source>Ch&amp;oose file...</source>
        <translation>Выбрать &amp;файл...</translation>
    </message>
    <message>
        <source>&amp;Check connection</source>
        <translation>Прове&amp;рить подключение</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Exchange folder:</source>
        <translation>&amp;Папка обмена:</translation>
    </message>
    <message>
        <source>&amp;Database:</source>
        <translation>&amp;База данных:</translation>
    </message>
    <message>
        <source>A database file on this computer, or a database server: host:path, or host/port:path with a port (for example server:/var/lib/firebird/tolm.fdb).</source>
        <translation>Файл базы данных на этом компьютере или сервер баз данных: хост:путь, или хост/порт:путь, если нужен порт (например, server:/var/lib/firebird/tolm.fdb).</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>По&amp;льзователь:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>Пар&amp;оль:</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <translation>Настройки сохраняются в %1</translation>
    </message>
    <message>
        <source>Exchange folder</source>
        <translation>Папка обмена</translation>
    </message>
    <message>
        <source>Database file</source>
        <translation>Файл базы данных</translation>
    </message>
    <message>
        <source>Databases (*.fdb *.FDB *.gdb *.GDB);;All files (*)</source>
        <translation>Базы данных (*.fdb *.FDB *.gdb *.GDB);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Choose the folder that holds caption.DBF and detail.DBF.</source>
        <translation>Выберите папку, в которой лежат caption.DBF и detail.DBF.</translation>
    </message>
    <message>
        <source>There is no such folder.</source>
        <translation>Такой папки нет.</translation>
    </message>
    <message>
        <source>caption.DBF and detail.DBF are there.</source>
        <translation>caption.DBF и detail.DBF на месте.</translation>
    </message>
    <message>
        <source>Only %1 is there; %2 is missing.</source>
        <translation>Есть только %1; %2 нет.</translation>
    </message>
    <message>
        <source>Neither caption.DBF nor detail.DBF is there yet.</source>
        <translation>Ни caption.DBF, ни detail.DBF здесь пока нет.</translation>
    </message>
    <message>
        <source>The connection works: the database has every table paytrans needs.</source>
        <translation>Подключение работает: в базе данных есть все таблицы, нужные paytrans.</translation>
    </message>
    <message>
        <source>&amp;Keep the password in the settings file</source>
        <translation>&amp;Хранить пароль в файле настроек</translation>
    </message>
    <message>
        <source>Only you can read the settings file. A password it does not keep is asked for at each start.</source>
        <translation>Файл настроек можете читать только вы. Пароль, который в нём не хранится, запрашивается при каждом запуске.</translation>
    </message>
    <message>
        <source>file, or host:path</source>
        <translation>файл или хост:путь</translation>
    </message>
</context>
</TS>
