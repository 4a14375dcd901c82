<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>Messages</name>
    <message>
        <source>Theme mode</source>
        <translation>主题模式</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Export backup</source>
        <translation>导出备份</translation>
    </message>
    <message>
        <source>Import backup</source>
        <translation>导入备份</translation>
    </message>
    <message>
        <source>Restore by share backup file to vintrel</source>
        <translation>将备份分享到岚柯来还原</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Surfing</source>
        <translation>漫步</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Search Vintrel</source>
        <translation>搜索岚柯</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>References</source>
        <translation>引用</translation>
    </message>
    <message>
        <source>Parent Card</source>
        <translation>父卡片</translation>
    </message>
    <message>
        <source>Search By Title</source>
        <translation>输入标题查找</translation>
    </message>
    <message>
        <source>Input tag</source>
        <translation>输入标签</translation>
    </message>
    <message>
        <source>Search project, tag or title</source>
        <translation>搜索项目、标签或标题</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>后代</translation>
    </message>
    <message>
        <source>Content</source>
        <translatorcomment>The hint of the empty content field: a sentence, not a translation of the word.</translatorcomment>
        <translation>汲取日常中的奥秘，吐露冰雪般的凝思</translation>
    </message>
    <message>
        <source>Show duplicates</source>
        <translation>显示重复</translation>
    </message>
    <message>
        <source>Importing backup data successfully</source>
        <translation>导入备份数据成功</translation>
    </message>
    <message>
        <source>Not valid backup file of vintrel</source>
        <translation>不是有效的岚柯笔记备份文件</translation>
    </message>
    <message>
        <source>This backup was made by a newer version of vintrel; update vintrel to import it</source>
        <translation>此备份由更新版本的岚柯笔记创建，请先更新岚柯笔记再导入</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Join QQ group</source>
        <translation>QQ 交流群</translation>
    </message>
    <message>
        <source>Weibo</source>
        <translation>作者微博</translation>
    </message>
    <message>
        <source>Join WeChat group</source>
        <translation>微信交流群</translation>
    </message>
    <message>
        <source>Follow WeChat Official Accounts</source>
        <translatorcomment>Followed by the name of the maker's official account.</translatorcomment>
        <translation>关注公众号: 岚柯笔记</translation>
    </message>
    <message>
        <source>User Agreement and Privacy Policy</source>
        <translation>用户协议和隐私政策</translation>
    </message>
    <message>
        <source>User Agreement</source>
        <translation>用户协议</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>Check update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>current</source>
        <translation>当前</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>当前版本: </translation>
    </message>
    <message>
        <source>Export as Markdown files</source>
        <translation>导出 Markdown 文件</translation>
    </message>
    <message>
        <source>Already the latest version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Failed to check the latest version</source>
        <translation>检查最新版本失败</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>使用指南</translation>
    </message>
    <message>
        <source>Failed to access the user guide</source>
        <translation>访问用户指南失败</translation>
    </message>
    <message>
        <source>Please share backup file to other targets</source>
        <translation>请将备份文件分享到其他应用备份</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Cloud backup</source>
        <translation>云备份</translation>
    </message>
    <message>
        <source>(unset)</source>
        <translation>(未设置)</translation>
    </message>
    <message>
        <source>(connected)</source>
        <translation>(已生效)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已生效，备份中</translation>
    </message>
    <message>
        <source>Unconnected, click to retry</source>
        <translation>连接失败，点击重试</translation>
    </message>
    <message>
        <source>Save and connect</source>
        <translation>保存并开始备份</translation>
    </message>
    <message>
        <source>(syncing)</source>
        <translation>(备份中)</translation>
    </message>
    <message>
        <source>(unconnected)</source>
        <translation>(备份失败)</translation>
    </message>
    <message>
        <source>Cloud backup failed</source>
        <translation>云备份失败</translation>
    </message>
    <message>
        <source>Failed to connect cloud backup service</source>
        <translation>无法连接云备份服务器</translation>
    </message>
    <message>
        <source>Leave empty for Nutstore</source>
        <translation>留空默认使用坚果云</translation>
    </message>
    <message>
        <source>NutStore</source>
        <translation>坚果云</translation>
    </message>
    <message>
        <source>Account or password is wrong</source>
        <translation>用户名或密码错误</translation>
    </message>
    <message>
        <source>Failed to connect to service</source>
        <translation>无法连接到服务器</translation>
    </message>
    <message>
        <source>connection succeeded</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>WebDAV host</source>
        <translation>WebDAV 地址</translation>
    </message>
    <message>
        <source>WebDAV account</source>
        <translation>WebDAV 账号</translation>
    </message>
    <message>
        <source>WebDAV password</source>
        <translation>WebDAV 密码</translation>
    </message>
    <message>
        <source>This field cant be empty</source>
        <translation>字段不能为空</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>还原备份</translation>
    </message>
    <message>
        <source>Restoring</source>
        <translation>还原中</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>导出中</translation>
    </message>
    <message>
        <source>Card not found</source>
        <translation>卡片未找到</translation>
    </message>
    <message>
        <source>Tag not found</source>
        <translation>标签未找到</translation>
    </message>
    <message>
        <source>Copy card</source>
        <translation>复制卡片</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除卡片</translation>
    </message>
    <message>
        <source>Delete Card?</source>
        <translation>删除卡片？</translation>
    </message>
    <message>
        <source>Delete successfully</source>
        <translation>删除成功</translation>
    </message>
    <message>
        <source>Delete failed, please remove the reference to the card from other cards first</source>
        <translation>删除失败，请先移除其他卡片对该卡片的引用</translation>
    </message>
    <message>
        <source>Copy title</source>
        <translation>复制标题</translation>
    </message>
    <message>
        <source>Copy content</source>
        <translation>复制内容</translation>
    </message>
    <message>
        <source>Copy successfully</source>
        <translation>复制成功</translation>
    </message>
    <message>
        <source>Add to project</source>
        <translation>添加到项目</translation>
    </message>
    <message>
        <source>Add child card</source>
        <translation>添加子卡片</translation>
    </message>
    <message>
        <source>Restore successfully</source>
        <translation>还原成功</translation>
    </message>
    <message>
        <source>Nutstore requires generated webdav password</source>
        <translation>坚果云需要生成的应用密码，点击查看教程</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名字</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>New added</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>移除文件夹</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>新项目</translation>
    </message>
    <message>
        <source>Project name cant be empty</source>
        <translation>项目名不能为空</translation>
    </message>
    <message>
        <source>Add successfully</source>
        <translation>添加成功</translation>
    </message>
    <message>
        <source>Project @project already created</source>
        <translation>项目 @project 已存在</translation>
    </message>
    <message>
        <source>Remove from project</source>
        <translation>从项目中移除</translation>
    </message>
    <message>
        <source>The folder is not empty</source>
        <translation>文件夹不为空，无法移除</translation>
    </message>
    <message>
        <source>Move to folder</source>
        <translation>移动到文件夹</translation>
    </message>
    <message>
        <source>Move successfully</source>
        <translation>移动成功</translation>
    </message>
    <message>
        <source>Add cards to the project by </source>
        <translation>添加卡片 </translation>
    </message>
    <message>
        <source>Empty project</source>
        <translation>空项目</translation>
    </message>
    <message>
        <source>Only Title</source>
        <translation>仅标题</translation>
    </message>
    <message>
        <source>Links </source>
        <translation>引用数</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>引用</translation>
    </message>
    <message>
        <source>Backlinks</source>
        <translation>被引</translation>
    </message>
    <message>
        <source>Backlinks </source>
        <translation>被引用数</translation>
    </message>
    <message>
        <source>Chars</source>
        <translation>字数</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机排序</translation>
    </message>
    <message>
        <source>Date Edited</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Content Length</source>
        <translation>内容长度</translation>
    </message>
    <message>
        <source>Parents</source>
        <translation>父卡片数</translation>
    </message>
    <message>
        <source>Children </source>
        <translation>子卡片数</translation>
    </message>
    <message>
        <source>Include References</source>
        <translation>显示引用</translation>
    </message>
    <message>
        <source>Card Content Display Lines</source>
        <translation>卡片内容显示行数</translation>
    </message>
    <message>
        <source>Card Title Display Lines</source>
        <translation>卡片标题显示行数</translation>
    </message>
    <message>
        <source>Copied as Markdown successfully</source>
        <translation>成功复制为 Markdown</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>回收站</translation>
    </message>
    <message>
        <source>Clear trash forever?</source>
        <translation>永久清空回收站？</translation>
    </message>
    <message>
        <source>Clear successfully</source>
        <translation>清除成功</translation>
    </message>
    <message>
        <source>Delete forever?</source>
        <translation>永久删除？</translation>
    </message>
    <message>
        <source>Delete successfully?</source>
        <translation>删除成功</translation>
    </message>
    <message>
        <source>Restore card?</source>
        <translation>还原内容</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Vintrel</source>
        <translation>岚柯</translation>
    </message>
    <message>
        <source>The content is larger than @size MB; split it into several cards</source>
        <translation>内容超过 @size MB，请拆分成多张卡片</translation>
    </message>
    <message>
        <source>The reference [[@title…]] is longer than a title may be (@length characters)</source>
        <translation>引用 [[@title…]] 超过了标题的长度上限（@length 个字符）</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>卡片已在别处修改</translation>
    </message>
    <message>
        <source>This card was changed by another program or window after you opened it.</source>
        <translation>打开这张卡片后，它已被其他程序或窗口修改。</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>两者都保留</translation>
    </message>
    <message>
        <source>Back to editing</source>
        <translation>返回编辑</translation>
    </message>
    <message>
        <source>The card was deleted elsewhere; your text is saved as a new card</source>
        <translation>卡片已在别处删除，内容已另存为新卡片</translation>
    </message>
    <message>
        <source>Another program is writing the notes; your text is kept, please save again</source>
        <translation>其他程序正在写入笔记，内容已保留，请再次保存</translation>
    </message>
    <message>
        <source>Another program is using the notes; please try again</source>
        <translation>其他程序正在使用笔记，请稍后再试</translation>
    </message>
    <message>
        <source>The notes cannot be changed: the file is read-only</source>
        <translation>笔记无法修改：文件是只读的</translation>
    </message>
    <message>
        <source>The notes could not be read or written</source>
        <translation>无法读取或写入笔记</translation>
    </message>
    <message>
        <source>The card no longer exists</source>
        <translation>卡片已不存在</translation>
    </message>
    <message>
        <source>The card cannot be saved as it is</source>
        <translation>卡片当前的内容无法保存</translation>
    </message>
    <message>
        <source>Something went wrong; nothing was changed</source>
        <translation>出现错误，未做任何更改</translation>
    </message>
    <message>
        <source>Import Markdown folder</source>
        <translation>导入 Markdown 文件夹</translation>
    </message>
    <message>
        <source>Choose a folder of Markdown notes</source>
        <translation>选择 Markdown 笔记所在的文件夹</translation>
    </message>
    <message>
        <source>Reading the notes</source>
        <translation>正在读取笔记</translation>
    </message>
    <message>
        <source>Importing @done of @total</source>
        <translation>正在导入：@done / @total</translation>
    </message>
    <message>
        <source>Imported @count cards, @skipped skipped</source>
        <translation>已导入 @count 张卡片，跳过 @skipped 个</translation>
    </message>
    <message>
        <source>No Markdown file in this folder could be imported</source>
        <translation>此文件夹中没有可导入的 Markdown 文件</translation>
    </message>
    <message>
        <source>The folder dialog cannot be opened</source>
        <translation>无法打开文件夹对话框</translation>
    </message>
    <message>
        <source>Restored under the title @title</source>
        <translation>已还原，标题改为 @title</translation>
    </message>
    <message>
        <source>A tag name cannot be empty</source>
        <translation>标签名不能为空</translation>
    </message>
    <message>
        <source>A tag named @name already exists</source>
        <translation>标签 @name 已存在</translation>
    </message>
    <message>
        <source>No cards yet — press + to write the first one</source>
        <translation>还没有卡片——点 + 写下第一张</translation>
    </message>
    <message>
        <source>Copied the QQ group number </source>
        <translation>已拷贝 QQ 群号 </translation>
    </message>
    <message>
        <source>Copied the official account name @name; open WeChat and follow it</source>
        <translation>已拷贝公众号名称「@name」，请打开微信搜索并关注</translation>
    </message>
    <message>
        <source>Copied the author&apos;s Weibo address; open it in a browser</source>
        <translation>已拷贝作者微博链接，请复制到浏览器访问</translation>
    </message>
    <message>
        <source>The file dialog cannot be opened</source>
        <translation>无法打开文件对话框</translation>
    </message>
    <message>
        <source>The share sheet cannot be opened</source>
        <translation>无法打开分享面板</translation>
    </message>
    <message>
        <source>The file could not be written</source>
        <translation>无法写入文件</translation>
    </message>
    <message>
        <source>There are no cards to export</source>
        <translation>没有可导出的卡片</translation>
    </message>
    <message>
        <source>The cards are still being read; try again in a moment</source>
        <translation>卡片仍在读取中，请稍后再试</translation>
    </message>
    <message>
        <source>Restore @file?</source>
        <translation>还原 @file？</translation>
    </message>
    <message>
        <source>The cards on this device are replaced by the backup. They are uploaded first as a copy whose name ends with _restore.</source>
        <translation>本设备上的卡片将被备份替换。替换前会先上传一份名称以 _restore 结尾的副本。</translation>
    </message>
    <message>
        <source>No keychain is available: the password is kept only until vintrel closes</source>
        <translation>没有可用的钥匙串：密码只保留到岚柯关闭为止</translation>
    </message>
</context>
</TS>
